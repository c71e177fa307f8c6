#pragma once
// The installer's dialog, built in code after the original template: the result text, the
// progress bar, the picture and the confirm button "확인" (the default button, so Enter
// presses it). The update itself runs before the dialog is shown.
#include <string>

#include "UpdateCore.h"

struct _GtkWidget;

class CUpdateDlg {
public:
    explicit CUpdateDlg(UpdateSetup setup);
    // Builds the dialog, runs the update, shows the result and waits; the exit status of the program.
    int DoModal();

private:
    void OnInitDialog();
    void OnConfirm();
    void OnDestroy();
    void Build();

    UpdateSetup setup;
    std::string programFolder;  // where the picture and the icon lie
    std::string m_strResult;
    int exitStatus = 0;
    _GtkWidget* window = nullptr;
    _GtkWidget* resultView = nullptr;
};

// Message boxes as GTK dialogs titled with the program's file name.
void ShowGtkMessageBox(const std::string& text);
