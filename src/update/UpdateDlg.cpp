// Positions and sizes are the template's dialog units at 1.5 pixels each (a 9-point font).
#include "UpdateDlg.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <utility>

#include "UpdateCore.h"
#include "UpdateTexts.h"

namespace {

constexpr double DIALOG_UNIT = 1.5;

int Px(int units) { return static_cast<int>(units * DIALOG_UNIT + 0.5); }

void Place(GtkWidget* fixed, GtkWidget* widget, int x, int y, int w, int h) {
    gtk_widget_set_size_request(widget, Px(w), Px(h));
    gtk_fixed_put(GTK_FIXED(fixed), widget, Px(x), Px(y));
}

// "#result" selects the widget by the name Build gives the text view, so the two must change
// together. Its inner "text" node is listed too, since it paints its own background.
const char* STYLE =
    "* { font-family: \"Gulim\", \"NanumGothic\", sans-serif; font-size: 9pt; }\n"
    "#result, #result text { background-color: rgb(44, 125, 152); }\n";

}  // namespace

void ShowGtkMessageBox(const std::string& text) {
    // The text goes through "%s", so a percent sign in it is not taken as a format.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s",
                                            text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), g_get_prgname());
    // Runs its own main loop until the box is answered, so a box can appear during RunUpdate,
    // before DoModal reaches gtk_main. It does not destroy the box, hence the next call.
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

CUpdateDlg::CUpdateDlg(UpdateSetup setup) : setup(std::move(setup)) {
    // The parameter hides the member of the same name and has already been moved from, so the
    // member must be read through this->.
    std::size_t slash = this->setup.libraryPath.rfind('/');
    programFolder = slash == std::string::npos ? std::string(".") : this->setup.libraryPath.substr(0, slash);
}

// Creates the widgets without showing them and sets window and resultView, which OnInitDialog and
// DoModal then use.
void CUpdateDlg::Build() {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), TEXT_CAPTION);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    std::string icon = programFolder + "/update.ico";
    if (g_file_test(icon.c_str(), G_FILE_TEST_IS_REGULAR)) gtk_window_set_icon_from_file(GTK_WINDOW(window), icon.c_str(), nullptr);

    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, STYLE, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen keeps its own reference to the provider, so only ours is dropped here.
    g_object_unref(css);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, Px(154), Px(114));
    gtk_container_add(GTK_CONTAINER(window), fixed);

    // Read-only, never focused, with its vertical scroll bar on the left.
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    // The corner names where the content sits, not the bars: content at the top right puts the
    // vertical bar on the left.
    gtk_scrolled_window_set_placement(GTK_SCROLLED_WINDOW(scroller), GTK_CORNER_TOP_RIGHT);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    resultView = gtk_text_view_new();
    gtk_widget_set_name(resultView, "result");
    gtk_text_view_set_editable(GTK_TEXT_VIEW(resultView), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(resultView), FALSE);
    gtk_widget_set_can_focus(resultView, FALSE);
    gtk_container_add(GTK_CONTAINER(scroller), resultView);
    Place(fixed, scroller, 3, 0, 148, 88);

    GtkWidget* progress = gtk_progress_bar_new();
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(progress), 0.0);
    Place(fixed, progress, 3, 88, 147, 6);

    std::string picture = programFolder + "/update.bmp";
    if (g_file_test(picture.c_str(), G_FILE_TEST_IS_REGULAR)) Place(fixed, gtk_image_new_from_file(picture.c_str()), 3, 95, 84, 17);

    GtkWidget* confirm = gtk_button_new_with_label(TEXT_CONFIRM);
    Place(fixed, confirm, 88, 95, 62, 17);
    // A widget must be allowed to be the default before gtk_window_set_default is given it.
    gtk_widget_set_can_default(confirm, TRUE);
    gtk_window_set_default(GTK_WINDOW(window), confirm);
    gtk_widget_grab_focus(confirm);

    // The swapped form passes this as the first argument. The plus sign turns the lambda into a
    // plain function pointer, which G_CALLBACK can cast.
    g_signal_connect_swapped(confirm, "clicked", G_CALLBACK(+[](CUpdateDlg* dlg) { dlg->OnConfirm(); }), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer) -> gboolean {
                         // FALSE passes other keys on to GTK, so Enter still reaches the default
                         // button.
                         if (key->keyval != GDK_KEY_Escape) return FALSE;
                         gtk_main_quit();
                         return TRUE;
                     }),
                     nullptr);
    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                         gtk_main_quit();
                         // TRUE stops GTK from destroying the window itself; OnDestroy does that
                         // once the main loop has ended.
                         return TRUE;
                     }),
                     nullptr);
}

void CUpdateDlg::OnInitDialog() {
    Build();
    // Blocks until the update is over. Build has to come first, because the result is written into
    // resultView below.
    UpdateOutcome outcome = RunUpdate(setup);
    m_strResult = outcome.resultText;
    exitStatus = outcome.exitStatus;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(resultView));
    gtk_text_buffer_set_text(buffer, m_strResult.c_str(), -1);
}

// The confirm button ends the process at once, as the original did.
void CUpdateDlg::OnConfirm() {
    // std::exit does not return to DoModal, so OnDestroy will not run and the folder buffer is
    // released here.
    FreeInstallFolder();
    std::exit(exitStatus);
}

void CUpdateDlg::OnDestroy() {
    // Destroys the child widgets along with the window, resultView included.
    gtk_widget_destroy(window);
    window = nullptr;
    FreeInstallFolder();
}

int CUpdateDlg::DoModal() {
    OnInitDialog();
    gtk_widget_show_all(window);
    // Returns after Escape or closing the window. The confirm button ends the process inside this
    // call, with the same exit status.
    gtk_main();
    OnDestroy();
    return exitStatus;
}
