// Renders the bookmark editor in each state and the colour picker, under a light and a dark desktop
// palette, into PNG files for a person to look at.
//   QT_QPA_PLATFORM=offscreen editor_gallery [output folder]   (default: out/editor-gallery in the
//   repository)

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTest>

#include <cstdio>
#include <functional>

#include "editor/AddBookmarkView.h"
#include "editor/AddBookmarkWindow.h"
#include "editor/ColorPickerWindow.h"
#include "model/Models.h"
#include "platform/fake/FakePlatform.h"
#include "tests/uikit/GalleryLook.h"
#include "uikit/OrquellButton.h"

namespace hv {
namespace {

using gallery::darkPalette;
using gallery::settle;

// Builds the fake platform, resets the shared models, then renders every state under the light
// palette and again under the dark one; the exit code is 0 when at least one PNG was written and 1
// otherwise.
int run(const QString& folder) {
  fake::FakePlatform fake;
  // Gives ".txt" a default application so the Notes.txt bookmark of the "file" state has one to
  // resolve.
  fake.workspace.defaultApplications[QStringLiteral("txt")] = QUrl::fromLocalFile("/apps/editor.desktop");
  // Icon colours for the two desktop entries this gallery uses: the terminal of the "application"
  // state and the default editor of ".txt".
  fake.icons.entryColors = {{"/usr/share/applications/xterm.desktop", QColor(0x3c, 0x3c, 0x3c)},
                            {"/apps/editor.desktop", QColor(0x2e, 0x7d, 0xd2)}};
  // Reset before and after the run so no earlier model state reaches the shots or outlives them.
  Models::resetShared();
  Models& models = Models::shared();
  AddBookmarkStateModel& editor = models.addBookmarkStateModel;
  models.applicationStateModel.isShowCreateBookmarkHelp = true;
  QDir().mkpath(folder);
  int written = 0;
  // Settles, drains the background jobs, runs the main-thread queue and settles again, so the grab
  // shows the looked-up icons; the path is printed even when saving fails, but only a successful
  // save counts.
  auto save = [&](QWidget& widget, const QString& name) {
    settle();
    // The icons, looked up off the main thread, arrive.
    fake.background.runAll();
    // Runs after the background jobs so main-thread work those jobs queued is delivered before the
    // second settle.
    fake.mainQueue.runPending();
    settle();
    const QString path = folder + "/" + name + ".png";
    if (widget.grab().save(path)) ++written;
    std::printf("%s\n", qUtf8Printable(path));
  };

  // Each state pairs the file-name part with a setup that runs after the window for that shot is
  // built.
  struct State {
    const char* name;
    std::function<void()> prepare;
  };
  const QUrl path = QUrl::fromLocalFile("/home/user/Notes.txt");
  const State states[] = {
      {"empty", [&] { editor.prepareForCreate(); }},
      {"application",
       [&] {
         editor.prepareForEdit(Bookmark::make(BookmarkType::ApplicaionType, "Terminal",
                                              QUrl::fromLocalFile("/usr/share/applications/xterm.desktop")));
       }},
      {"file", [&] { editor.prepareForEdit(Bookmark::make(BookmarkType::FileType, "Notes", path)); }},
      {"folder",
       [&] {
         // The overload with an explicit uid and short symbol, so the folder shot shows "Pr".
         editor.prepareForEdit(Bookmark::make(Bookmark::newUid(), BookmarkType::FolderType, "Projects",
                                              QUrl::fromLocalFile("/home/user/Projects"), std::string("Pr")));
       }},
      {"chosen-folder",
       [&] {
         editor.prepareForCreate();
         // Create mode with a folder already chosen, set after the create reset.
         editor.selectedBookmark = Bookmark::make(BookmarkType::FolderType, "Downloads",
                                                  QUrl::fromLocalFile("/home/user/Downloads"));
       }},
      {"link",
       [&] {
         editor.prepareForCreate();
         // Both colours get the same value, as a freshly reset model also has them equal.
         editor.bookmarkColor = Color{0.20, 0.47, 0.96, 1};
         editor.bookmarTempColor = Color{0.20, 0.47, 0.96, 1};
         editor.urlLink = "example.com";
         editor.editBookmarkShortSymbol = "Ex";
       }},
      {"error",
       [&] {
         editor.prepareForCreate();
         // Same URL as the link state but with a capital first letter, and with no colour or
         // symbol set.
         editor.urlLink = "Example.com";
       }},
      {"full",
       [&] {
         std::vector<BookmarkPtr> list;
         // 48 is the count at which BookmarkCore::addBookmark refuses more; the list is stored
         // before prepareForCreate so the create preparation sees it full.
         for (int i = 0; i < 48; ++i)
           list.push_back(Bookmark::make(BookmarkType::LinkType, "b", "example.com"));
         models.switcherModel.bookmarks = list;
         editor.prepareForCreate();
       }},
  };
  for (const bool dark : {false, true}) {
    QApplication::setPalette(dark ? darkPalette() : QPalette());
    const QString scheme = dark ? "-dark" : "-light";
    for (const State& state : states) {
      // Cleared for every shot so the 48 bookmarks of "full" do not carry into the next palette's
      // states.
      models.switcherModel.bookmarks = {};
      auto& window = *new AddBookmarkWindow(editor, models.applicationStateModel);  // deleted on close
      state.prepare();
      window.show();
      save(window, QString("editor-") + state.name + scheme);
      // The link state also gives the shot after pressing Add, then a fresh create form with a URL
      // and the colour picker opened from it.
      if (std::string(state.name) == "link") {
        window.view().addButton().click();
        save(window, "editor-success" + scheme);
        editor.prepareForCreate();
        editor.urlLink = "example.com";
        settle();
        window.openColorPicker();
        // The picker is saved only when the editor reports a ColorPickerWindow.
        if (auto* picker = dynamic_cast<ColorPickerWindow*>(editor.colorWindow()))
          save(*picker, "picker" + scheme);
      }
      window.close();
      // Settles after closing so the closed window is gone before the next one is built.
      settle();
    }
  }
  Models::resetShared();
  return written > 0 ? 0 : 1;
}

}  // namespace
}  // namespace hv

int main(int argc, char** argv) {
  // Offscreen is only a default; a platform already set in the environment is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Fusion style keeps the rendering independent of the desktop's own style.
  QApplication::setStyle("Fusion");
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HV_SOURCE_DIR "/out/editor-gallery");
  return hv::run(folder);
}
