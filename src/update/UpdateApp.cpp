// The patch installer: with a display, the dialog; without one, the result and the errors
// printed, with the same exit status.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "MessageBox.h"
#include "UpdateCore.h"
#include "UpdateDlg.h"

int main(int argc, char** argv) {
    // Taken before anything changes the current folder.
    UpdateSetup setup = DefaultUpdateSetup();
    if (!gtk_init_check(&argc, &argv)) {
        UpdateOutcome outcome = RunUpdate(setup);
        if (!outcome.resultText.empty()) std::printf("%s\n", outcome.resultText.c_str());
        FreeInstallFolder();
        return outcome.exitStatus;
    }
    gMessageBox = ShowGtkMessageBox;
    CUpdateDlg dialog(setup);
    return dialog.DoModal();
}
