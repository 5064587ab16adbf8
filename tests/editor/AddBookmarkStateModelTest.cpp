/*
 * Tests the bookmark editor's state model on top of ModelsFixture: what typing a link, choosing a
 * file, editing, saving and deleting do to the form's target, to its switches and to the stored
 * list. The form's switches are read back as one four-word string from flags(), so each case
 * checks them all in one comparison. ScriptedChooser holds each file-chooser callback until the
 * test answers it, which lets a test close or reset the editor between a request and its answer.
 * ChosenPathTest adds a temporary folder of real items with set permissions, and desktop entries
 * registered in the fake workspace.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <unistd.h>

#include <deque>

#include "model/BookmarkCore.h"
#include "model/FileChooser.h"
#include "tests/model/ModelsFixture.h"

namespace hv {
namespace {

// Hands out the answers a test queued, when the test says so.
class ScriptedChooser : public FileChooser {
 public:
  // Keeps the callback instead of answering, so the request stays open until answer() is called.
  void chooseAppFileOrFolder(std::function<void(std::optional<QString>)> done) override {
    pending.push_back(std::move(done));
  }
  void answer(std::optional<QString> path) {
    // Answers go out oldest first; an answer with nothing pending fails the test and returns
    // without calling anything.
    ASSERT_FALSE(pending.empty());
    auto done = std::move(pending.front());
    pending.pop_front();
    done(std::move(path));
  }
  std::deque<std::function<void(std::optional<QString>)>> pending;
};

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class AddBookmarkStateModelTest : public ModelsFixture {
 protected:
  AddBookmarkStateModel& editor() { return models().addBookmarkStateModel; }
  const std::vector<BookmarkPtr>& list() { return models().switcherModel.bookmarks(); }
  // Replaces the whole stored list with count link bookmarks named b0, b1 and so on, all pointing
  // at example.com; these tests use 48 for a list that takes no more and 47 for one with room for
  // one more.
  void store(int count) {
    std::vector<BookmarkPtr> bookmarks;
    for (int i = 0; i < count; ++i)
      bookmarks.push_back(Bookmark::make(BookmarkType::LinkType, "b" + std::to_string(i), "example.com"));
    models().switcherModel.bookmarks = bookmarks;
  }
  // Reads the four switches in a fixed order into one string such as "add-on browse-off link-on
  // ok", so a failure shows every switch at once.
  std::string flags() {
    auto& e = editor();
    std::string s;
    s += e.addBtnIsDisabled() ? "add-off " : "add-on ";
    s += e.btnSelectAppIsDisabled() ? "browse-off " : "browse-on ";
    s += e.isDisabledLinkField() ? "link-off " : "link-on ";
    s += e.isErrorLink() ? "error" : "ok";
    return s;
  }
};

TEST_F(AddBookmarkStateModelTest, LinkTable) {
  struct Case {
    std::string link;
    bool valid;
  };
  const Case cases[] = {
      {"example.com", true},
      {"ab.com", true},
      {"ftp://x", true},
      {"https://Example.com", true},
      {"www.example.co.uk/path?q=1&a=b", true},
      {"example.com/über", true},  // \w is Unicode
      {"smb://server/share", true},
      {"Example.com", false},
      {"a.com", false},
      {"example.com:8080", false},
      {"localhost:8080", false},
      {"example.photography", false},
      {"example.com/a,b", false},
      {"x-y://foo", false},
      {"http://", false},
      {"mailto:me@x.com", false},
      {"example.com\n", false},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"javascript://%0aalert(1)", false},
      {"data://text/html,x", false},
      {"vbscript://x", false},
      {"https://example.com/" + std::string(2048 - 20, 'a'), true},
      {"https://example.com/" + std::string(2048 - 19, 'a'), false},
      // The cap counts characters, not bytes.
      {"https://example.com/" + repeated("\u00fc", 2048 - 20), true},
      {"https://example.com/" + repeated("\u00fc", 2048 - 19), false},
      {std::string(10000, 'a') + ".com", false},
  };
  for (const Case& c : cases) {
    // The boolean check and the message check must agree on every case: a valid link has no
    // problem text. Only the first 60 characters go into a failure message, since some cases are
    // thousands long.
    EXPECT_EQ(AddBookmarkStateModel::isValidLink(c.link), c.valid) << c.link.substr(0, 60);
    EXPECT_EQ(linkProblem(c.link).empty(), c.valid) << c.link.substr(0, 60);
  }
  EXPECT_NE(linkProblem("file:///etc/passwd"), linkProblem("Example.com")) << "a refused scheme says so";
  EXPECT_NE(linkProblem(std::string(3000, 'a')), linkProblem("Example.com")) << "a long link says so";
}

TEST_F(AddBookmarkStateModelTest, TypingALinkCreatesOneLinkTargetWhoseValidityDrivesTheForm) {
  struct Case {
    const char* link;
    const char* flags;
    bool message;
  };
  for (const Case& c : {Case{"example.com", "add-on browse-off link-on ok", false},
                        Case{"Example.com", "add-off browse-off link-on error", true},
                        Case{"javascript://x", "add-off browse-off link-on error", true}}) {
    // Each case starts from a fresh create form, so a target made by one case's typing cannot
    // carry into the next.
    editor().prepareForCreate();
    // Taken before typing: the new target gets the committed colour, the name "Bookmark" and an
    // empty symbol.
    const Color committed = editor().bookmarkColor();
    editor().urlLink = c.link;
    const BookmarkPtr target = editor().selectedBookmark();
    ASSERT_TRUE(target) << c.link;
    EXPECT_EQ(target->type, BookmarkType::LinkType);
    EXPECT_EQ(target->displayName, "Bookmark");
    EXPECT_EQ(target->color, committed);
    EXPECT_EQ(editor().editBookmarkText(), "Bookmark");
    EXPECT_EQ(editor().editBookmarkShortSymbol(), "");
    EXPECT_EQ(flags(), c.flags) << c.link;
    // Even a refused link makes a target; only the add switch, the error flag and the message show
    // that it is refused.
    EXPECT_EQ(!editor().errorMessage().empty(), c.message) << c.link;

    editor().urlLink = std::string(c.link) + "x";  // typing on keeps the target
    EXPECT_EQ(editor().selectedBookmark(), target);
  }
}

TEST_F(AddBookmarkStateModelTest, StepSequences) {
  // Clearing the link drops a link target and enables everything again.
  editor().prepareForCreate();
  editor().urlLink = "example.com";
  // Emptying the link after a valid one removes the target again, which empties the proposed name
  // and turns browsing back on; add stays off with nothing to add.
  editor().urlLink = "";
  EXPECT_EQ(editor().selectedBookmark(), nullptr);
  EXPECT_EQ(editor().editBookmarkText(), "");
  EXPECT_EQ(flags(), "add-off browse-on link-on ok");

  // A typed symbol goes back to the target's stored one on the next link change.
  auto stored = Bookmark::make(BookmarkType::LinkType, "Docs", "docs.example.org", "Do", Color{0, 0, 1, 1});
  editor().prepareForEdit(stored);
  editor().editBookmarkShortSymbol = "Zz";
  // A link change while editing reloads the symbol from the stored bookmark, dropping the typed
  // "Zz".
  editor().urlLink = "docs.example.org/x";
  EXPECT_EQ(editor().editBookmarkShortSymbol(), "Do");
  EXPECT_EQ(editor().makeBookmark()->uid, stored->uid) << "a new link keeps the edited uid";

  // Reset while editing: a new typed link still takes the edited uid.
  editor().reset();
  // After reset() the form is empty but still tied to the edited bookmark, so a link typed now
  // gets that bookmark's uid.
  editor().urlLink = "other.org";
  EXPECT_EQ(editor().selectedBookmark()->uid, stored->uid);

  // A folder target disables the link field and loads its own symbol; an application has none.
  editor().prepareForEdit(Bookmark::make(Bookmark::newUid(), BookmarkType::FolderType, "Music",
                                         QUrl::fromLocalFile("/music"), std::optional<std::string>("Mu")));
  EXPECT_EQ(editor().editBookmarkShortSymbol(), "Mu");
  // For a folder the link field is off while browsing stays on; the application that follows
  // clears both the symbol and the link.
  EXPECT_EQ(flags(), "add-on browse-on link-off ok");
  editor().prepareForEdit(
      Bookmark::make(BookmarkType::ApplicaionType, "Term", QUrl::fromLocalFile("/t.desktop")));
  EXPECT_EQ(editor().editBookmarkShortSymbol(), "");
  EXPECT_EQ(editor().urlLink(), "");
}

TEST_F(AddBookmarkStateModelTest, AFullListDisablesCreatingButNotEditing) {
  // With 48 stored bookmarks nothing can be entered for a new one, and addOrSave() leaves the
  // count at 48.
  store(48);
  editor().prepareForCreate();
  EXPECT_EQ(flags(), "add-off browse-off link-off ok");
  editor().addOrSave();
  EXPECT_EQ(list().size(), 48u);

  // Editing an entry of the full list keeps the link field and add on, and saving replaces it in
  // place without growing the list.
  editor().prepareForEdit(list()[3]);
  EXPECT_EQ(flags(), "add-on browse-off link-on ok") << "a link bookmark can be changed";
  editor().urlLink = "changed.org";
  EXPECT_TRUE(editor().addOrSave());
  EXPECT_EQ(list()[3]->link, "changed.org");

  // Refused by the list itself (filled behind the form's back): an error, not success, and the form kept.
  store(47);
  editor().prepareForCreate();
  editor().urlLink = "example.com";
  store(48);
  EXPECT_FALSE(editor().addOrSave());
  EXPECT_FALSE(editor().errorMessage().empty());
  EXPECT_NE(editor().selectedBookmark(), nullptr);
  EXPECT_EQ(list().size(), 48u);
}

TEST_F(AddBookmarkStateModelTest, MakeBookmarkPerKind) {
  const Color committed{0.1, 0.2, 0.3, 1};
  const QUrl path = QUrl::fromLocalFile("/data/x");
  struct Case {
    BookmarkPtr target;
    bool hasPath, hasLink, hasSymbol, hasColor;
  };
  // The optional fields of a made bookmark follow its type: applications and files carry a path,
  // folders a path and symbol, links a link, symbol and colour.
  const Case cases[] = {
      {Bookmark::make(BookmarkType::ApplicaionType, "A", path), true, false, false, false},
      {Bookmark::make(BookmarkType::FileType, "F", path), true, false, false, false},
      {Bookmark::make(Bookmark::newUid(), BookmarkType::FolderType, "D", path,
                      std::optional<std::string>("D")),
       true, false, true, false},
      {Bookmark::make(BookmarkType::LinkType, "L", "example.com", "L", committed), false, true, true, true},
  };
  for (const Case& c : cases) {
    editor().prepareForEdit(c.target);
    editor().editBookmarkText = "Renamed";
    editor().bookmarTempColor = Color{1, 0, 0, 1};  // not committed: not in the bookmark
    const BookmarkPtr made = editor().makeBookmark();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->uid, c.target->uid);
    // The made record keeps the target's uid but gets an id of its own.
    EXPECT_NE(made->id, c.target->id);
    EXPECT_EQ(made->type, c.target->type);
    EXPECT_EQ(made->displayName, "Renamed");
    EXPECT_EQ(made->path.has_value(), c.hasPath);
    EXPECT_EQ(made->link.has_value(), c.hasLink);
    EXPECT_EQ(made->shortSymbol.has_value(), c.hasSymbol);
    EXPECT_EQ(made->color.has_value(), c.hasColor);
    if (c.hasColor) {
      EXPECT_EQ(*made->color, committed);
    }
  }
  // A create form without a target has nothing to build from, so makeBookmark() returns null.
  editor().prepareForCreate();
  EXPECT_EQ(editor().makeBookmark(), nullptr);
}

TEST_F(AddBookmarkStateModelTest, UidsStayUniqueAfterAnEditTurnsIntoACreate) {
  store(2);
  const BookmarkPtr edited = list()[0];
  editor().prepareForEdit(edited);
  // Switching to create while an edit is open must drop the edited uid; otherwise the new link
  // bookmark would share its uid with list()[0], which the last check rules out.
  editor().prepareForCreate();  // "Add a bookmark" while the edit is open
  EXPECT_EQ(editor().resetBookmarkUUID(), std::nullopt);
  editor().urlLink = "new.org";
  ASSERT_TRUE(editor().addOrSave());
  ASSERT_EQ(list().size(), 3u);
  EXPECT_NE(list()[2]->uid, edited->uid);
}

TEST_F(AddBookmarkStateModelTest, SaveAfterTheBookmarkWasDeletedElsewhereAddsItAgain) {
  store(3);
  const BookmarkPtr edited = list()[1];
  editor().prepareForEdit(edited);
  editor().editBookmarkText = "Kept";
  // Deleted from the panel meanwhile.
  models().switcherModel.bookmarks.modify([](std::vector<BookmarkPtr>& l) { l.erase(l.begin() + 1); });
  // The save finds no bookmark with the edited uid, appends the form's bookmark at the end (back
  // to 3) and then clears the form's target.
  ASSERT_TRUE(editor().addOrSave());
  ASSERT_EQ(list().size(), 3u);
  EXPECT_EQ(list().back()->displayName, "Kept");
  EXPECT_EQ(editor().selectedBookmark(), nullptr);

  // The same with a full list: an error, nothing stored, the form kept.
  store(48);
  // This bookmark is not among the 48 stored, so saving would have to add it, which the full list
  // refuses: false, an error shown, and the target kept for another try.
  editor().prepareForEdit(Bookmark::make(BookmarkType::LinkType, "Gone", "gone.org", "", Color{}));
  EXPECT_FALSE(editor().addOrSave());
  EXPECT_FALSE(editor().errorMessage().empty());
  EXPECT_NE(editor().selectedBookmark(), nullptr);
  EXPECT_EQ(list().size(), 48u);
}

TEST_F(AddBookmarkStateModelTest, SaveReplacesInPlaceAndDeleteEndsTheEdit) {
  store(3);
  const BookmarkPtr edited = list()[1];
  editor().prepareForEdit(edited);
  editor().editBookmarkText = "Renamed";
  // Counts writes of the bookmarks key in the fake defaults, so one save must show up as exactly
  // one write.
  const int writes = fake.defaults.writeCount(SwitcherModel::kBookmarksKey);
  ASSERT_TRUE(editor().addOrSave());
  EXPECT_EQ(fake.defaults.writeCount(SwitcherModel::kBookmarksKey), writes + 1);
  EXPECT_EQ(list()[1]->displayName, "Renamed");
  EXPECT_EQ(list()[1]->uid, edited->uid);

  editor().prepareForEdit(list()[1]);
  // Deleting the edited bookmark removes it and puts the form back into create mode with no edit
  // bookmark, uid or target left.
  editor().deleteTarget();
  EXPECT_EQ(list().size(), 2u);
  EXPECT_TRUE(editor().isCreate());
  EXPECT_EQ(editor().tempEditBookmark, nullptr);
  EXPECT_EQ(editor().resetBookmarkUUID(), std::nullopt);
  EXPECT_EQ(editor().selectedBookmark(), nullptr);
}

TEST_F(AddBookmarkStateModelTest, ColourCommitAndRevert) {
  // A ColorWindow that only counts how often the model asks it to close.
  struct Window : ColorWindow {
    int closed = 0;
    void closeWindow() override { ++closed; }
  } window;
  editor().prepareForCreate();
  const Color committed = editor().bookmarkColor();
  editor().colorWindow = &window;
  editor().bookmarTempColor = Color{1, 0, 0, 1};
  // With false, the working colour goes back to the committed one and the window is not closed, as
  // closed stays 0.
  editor().cancelColor(false);
  EXPECT_EQ(editor().bookmarTempColor(), committed);
  EXPECT_EQ(window.closed, 0);
  editor().bookmarTempColor = Color{1, 0, 0, 1};
  // applyColor() commits the working colour and closes the window exactly once.
  editor().applyColor();
  EXPECT_EQ(editor().bookmarkColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(window.closed, 1);
  // The window is a local of this test, so the model must not keep pointing at it once the test
  // ends.
  editor().colorWindow = nullptr;
}

// A folder of real items, and the desktop entries the fake desktop knows.
class ChosenPathTest : public AddBookmarkStateModelTest {
 protected:
  // "locked" and "secret.txt" keep only the owner's write right, so they cannot be read; "run.sh"
  // is readable and executable. Of the four desktop entries only the terminal and the unnamed one
  // are made executable, and three are registered with the fake workspace.
  ChosenPathTest() {
    QDir root(dir.path());
    root.mkdir("Photos.2024");
    root.mkdir("locked");
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::WriteOwner);
    write("notes.txt", "hello");
    write("run.sh", "#!/bin/sh\necho hi\n");
    QFile::setPermissions(dir.filePath("run.sh"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    write("secret.txt", "x");
    QFile::setPermissions(dir.filePath("secret.txt"), QFileDevice::WriteOwner);
    // Launchers outside the application folders: trusted only when made executable.
    write("org.example.Term.desktop", "[Desktop Entry]\nType=Application\nName=Terminal\nExec=term\n");
    write("unnamed.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
    write("free-game.desktop", "[Desktop Entry]\nType=Application\nName=Free game\nExec=x\n");
    write("site.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.com\n");
    for (const char* entry : {"org.example.Term.desktop", "unnamed.desktop"}) {
      QFile::setPermissions(dir.filePath(entry),
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The workspace's name for each entry; the empty name of unnamed.desktop makes the chosen item
    // fall back to the file's base name, as KindsAndNames expects.
    fake.workspace.applicationEntries[dir.filePath("org.example.Term.desktop")] = "Terminal";
    fake.workspace.applicationEntries[dir.filePath("unnamed.desktop")] = "";
    fake.workspace.applicationEntries[dir.filePath("free-game.desktop")] = "Free game";
    // Browse requests go to the scripted chooser, so each test decides when, and with what, a
    // request is answered.
    editor().setFileChooser(&chooser);
  }
  // One stored file bookmark, being edited (a link target would disable browsing).
  BookmarkPtr editStoredFile() {
    models().switcherModel.bookmarks = {
        Bookmark::make(BookmarkType::FileType, "Old", QUrl::fromLocalFile("/old"))};
    editor().prepareForEdit(list()[0]);
    // Returns the stored pointer so a test can compare uids after a choice has replaced the form's
    // target.
    return list()[0];
  }
  ~ChosenPathTest() override {
    // Gives the owner back read and search rights on "locked" before the QTemporaryDir member is
    // destroyed and removes the folder with its contents.
    QFile::setPermissions(dir.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void write(const QString& name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    // A failed open fails the test and returns from this void function, so nothing is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }

  QTemporaryDir dir;
  ScriptedChooser chooser;
};

TEST_F(ChosenPathTest, KindsAndNames) {
  const bool root = ::geteuid() == 0;  // permissions do not hold for root (CI)
  struct Case {
    const char* name;
    std::optional<BookmarkType> type;
    const char* displayName;
    bool skipAsRoot = false;
  };
  // The name drops the text after the last dot, so "Photos.2024" shows as "Photos". An application
  // takes the workspace's name, or its base name when that is empty. The non-executable game
  // entry, the Link-type entry, a missing file and the two unreadable items get no type and no
  // name.
  const Case cases[] = {
      {"Photos.2024", BookmarkType::FolderType, "Photos"},
      {"notes.txt", BookmarkType::FileType, "notes"},
      {"run.sh", BookmarkType::FileType, "run"},
      {"org.example.Term.desktop", BookmarkType::ApplicaionType, "Terminal"},
      {"unnamed.desktop", BookmarkType::ApplicaionType, "unnamed"},
      {"free-game.desktop", std::nullopt, ""},
      {"site.desktop", std::nullopt, ""},
      {"missing.txt", std::nullopt, ""},
      {"locked", std::nullopt, "", true},
      {"secret.txt", std::nullopt, "", true},
  };
  for (const Case& c : cases) {
    if (c.skipAsRoot && root) continue;
    const ChosenItem item = classifyChosenPath(dir.filePath(c.name), fake.workspace);
    EXPECT_EQ(item.type, c.type) << c.name;
    EXPECT_EQ(item.name, c.displayName) << c.name;
    // A problem text is present exactly when no type was found.
    EXPECT_EQ(item.problem.empty(), c.type.has_value()) << c.name;
  }
}

TEST_F(ChosenPathTest, ARefusedChoiceChangesNothingAndSaysWhy) {
  editStoredFile();
  // A missing path is refused: the stored bookmark stays the target, the form says why, and
  // nothing is added.
  editor().chooseFile();
  chooser.answer(dir.filePath("missing.txt"));
  EXPECT_EQ(editor().selectedBookmark(), list()[0]);
  EXPECT_FALSE(editor().errorMessage().empty());
  EXPECT_EQ(list().size(), 1u);

  editor().chooseFile();
  chooser.answer(std::nullopt);  // cancelled
  EXPECT_EQ(editor().selectedBookmark(), list()[0]);
}

TEST_F(ChosenPathTest, AChoiceTakesTheTargetUidAndALateAnswerIsDropped) {
  const BookmarkPtr edited = editStoredFile();
  ::testing::internal::CaptureStdout();
  editor().chooseFile();
  chooser.answer(dir.filePath("notes.txt"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "FileType\n") << "the kind only, never the path";
  ASSERT_TRUE(editor().selectedBookmark());
  // The chosen file replaces the target but keeps the uid of the bookmark being edited, and a file
  // target turns the link field off.
  EXPECT_EQ(editor().selectedBookmark()->uid, edited->uid);
  EXPECT_EQ(editor().selectedBookmark()->path, QUrl::fromLocalFile(dir.filePath("notes.txt")));
  EXPECT_EQ(flags(), "add-on browse-on link-off ok");

  editor().chooseFile();
  // The editor closes between request and answer, so the late answer must not set a target.
  editor().editorClosed();
  chooser.answer(dir.filePath("Photos.2024"));
  EXPECT_EQ(editor().selectedBookmark(), nullptr);

  editor().prepareForCreate();
  editor().chooseFile();
  // A second prepareForCreate between request and answer does the same: the answer belongs to the
  // earlier form and is dropped.
  editor().prepareForCreate();
  chooser.answer(dir.filePath("Photos.2024"));
  EXPECT_EQ(editor().selectedBookmark(), nullptr);
}

TEST_F(ChosenPathTest, NameAndSymbolStayWithinTheirLimitsWhateverStoresThem) {
  QDir(dir.path()).mkdir("A folder with a long name");
  editor().prepareForCreate();
  editor().chooseFile();
  chooser.answer(dir.filePath("Photos.2024"));
  // A chosen folder proposes its name, marked as proposed.
  EXPECT_EQ(editor().editBookmarkText(), "Photos");
  EXPECT_TRUE(editor().nameIsProposed());
  editor().chooseFile();  // a second Browse, with the form already showing
  chooser.answer(dir.filePath("A folder with a long name"));
  // A second choice replaces a proposed name; "A folder with a long name" is cut to its first 13
  // characters, "A folder with".
  EXPECT_EQ(editor().editBookmarkText(), "A folder with");
  EXPECT_TRUE(editor().nameIsProposed());
  editor().editBookmarkText = "Typed";
  // Typing makes the name the user's own.
  EXPECT_FALSE(editor().nameIsProposed());

  // A stored record longer than the form takes (a hand-edited settings file).
  const auto stored = Bookmark::make(QUuid::createUuid().toString().toStdString(), BookmarkType::FolderType,
                                     "Holiday photos 2024", QUrl::fromLocalFile(dir.path()), "ABC");
  editor().prepareForEdit(stored);
  // Loading a stored bookmark cuts its fields too: "Holiday photos 2024" to 13 characters and the
  // symbol "ABC" to 2.
  EXPECT_EQ(editor().editBookmarkText(), "Holiday photo");
  EXPECT_EQ(editor().editBookmarkShortSymbol(), "AB");
  EXPECT_FALSE(editor().nameIsProposed()) << "a saved name is the user's own";

  editor().prepareForCreate();
  editor().urlLink = "example.com";
  EXPECT_EQ(editor().editBookmarkText(), "Bookmark");
  EXPECT_TRUE(editor().nameIsProposed());
  editor().editBookmarkShortSymbol = "xyz";
  // A symbol set by assignment is also cut to 2 characters, so the limit holds whatever path
  // stores it.
  EXPECT_EQ(editor().editBookmarkShortSymbol(), "xy");
}

}  // namespace
}  // namespace hv
