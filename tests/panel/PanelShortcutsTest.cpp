/*
 * Checks PanelShortcuts::handle against a switcher that is really shown: each test brings it up
 * through the fixture's fake desktop with B selected behind a frontmost A, sends one key and its
 * modifiers straight to the handler, and then checks whether the key was taken, whether the panel
 * still shows, and which workspace requests were made. The requests made while showing are cleared
 * first, so only those caused by the handled key are compared. Tests that loop drop the engine and
 * clear the applications before each pass, and release the modifiers after it.
 */
#include <gmock/gmock.h>

#include "model/Bookmark.h"
#include "model/WindowsCore.h"
#include "panel/PanelShortcuts.h"
#include "tests/panel/RecordingOpener.h"
#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using Request = fake::FakeWorkspace::Request;

class PanelShortcutsTest : public SwitcherFixture {
 protected:
  // Shows the switcher with Command held and B selected (A is frontmost).
  void showWithSecondSelected() {
    // A owns the menu bar, so it counts as frontmost and the switcher's first step lands on B.
    fake.workspace.menuBarOwner = app("A", 20);
    app("B", 10);
    start();
    desktop.holdModifiers(modifier::Command);
    desktop.tap(kCommandTab);
    // The fake main queue is advanced so that the showing scheduled by the held tap has run before
    // the panel is checked.
    fake.mainQueue.advance(Duration{300});
    ASSERT_TRUE(model().visible());
    ASSERT_EQ(selection(), "app:B");
    // Drops the requests made while showing, so each test sees only those its own key sends.
    takeRequests();
  }
};

TEST_F(PanelShortcutsTest, EscapeWithCommandOrOptionClosesWithoutActivating) {
  for (ModifierFlags flags : {modifier::Command, modifier::Option}) {
    // Each pass starts from a fresh engine and no applications, because showWithSecondSelected
    // adds A and B again.
    dropEngine();
    fake.workspace.applications.clear();
    showWithSecondSelected();
    EXPECT_TRUE(PanelShortcuts::handle(keycode::Escape, flags));
    EXPECT_FALSE(model().visible());
    for (const Request& r : takeRequests()) EXPECT_NE(r.target, "B") << r.what;
    // Releasing the modifiers ends the hold before the next pass shows the switcher again.
    desktop.holdModifiers(0);
  }
}

TEST_F(PanelShortcutsTest, CommandQAsksTheSelectedApplicationToQuitAndKeepsThePanel) {
  showWithSecondSelected();
  EXPECT_TRUE(PanelShortcuts::handle(keycode::Q, modifier::Command));
  EXPECT_THAT(takeRequests(), ::testing::Contains(Request{"terminate", "B"}));
  EXPECT_TRUE(model().visible());
}

TEST_F(PanelShortcutsTest, CommandReturnOpensTheEditorUnlessTheListIsFull) {
  // 47 and 48 bookmarks sit on either side of the limit: at 47 the editor opens and the panel
  // hides, at 48 nothing opens and the panel stays; the key is taken in both cases.
  for (int count : {47, 48}) {
    dropEngine();
    fake.workspace.applications.clear();
    std::vector<BookmarkPtr> bookmarks;
    for (int i = 0; i < count; ++i)
      bookmarks.push_back(
          Bookmark::make(BookmarkType::LinkType, "b" + std::to_string(i), "https://example.com"));
    model().bookmarks = bookmarks;
    showWithSecondSelected();
    RecordingOpener opener;
    EXPECT_TRUE(PanelShortcuts::handle(keycode::Return, modifier::Command)) << count;
    EXPECT_EQ(opener.editorOpened, count < 48 ? 1 : 0) << count;
    EXPECT_EQ(model().visible(), count >= 48) << count;
    for (const Request& r : takeRequests()) EXPECT_NE(r.target, "B") << r.what;
    desktop.holdModifiers(0);
  }
}

TEST_F(PanelShortcutsTest, OtherKeysAreLeftToThePanel) {
  showWithSecondSelected();
  // Plain keys without a modifier, an arrow key with Command, and every shortcut with one modifier
  // too many must all be refused.
  for (auto [key, flags] :
       {std::pair{keycode::Escape, ModifierFlags{0}}, std::pair{keycode::Q, ModifierFlags{0}},
        std::pair{keycode::Return, ModifierFlags{0}}, std::pair{keycode::LeftArrow, modifier::Command},
        // Each shortcut takes its modifiers exactly: one more held is another key.
        std::pair{keycode::Q, modifier::Command | modifier::Shift},
        std::pair{keycode::Q, modifier::Command | modifier::Option},
        std::pair{keycode::Q, modifier::Command | modifier::Control},
        std::pair{keycode::Escape, modifier::Command | modifier::Shift},
        std::pair{keycode::Escape, modifier::Option | modifier::Control},
        std::pair{keycode::Escape, modifier::Command | modifier::Option},
        std::pair{keycode::Return, modifier::Command | modifier::Shift}}) {
    EXPECT_FALSE(PanelShortcuts::handle(key, flags)) << key << " with " << std::hex << flags;
  }
  EXPECT_TRUE(model().visible());
  // Refused keys leave the panel shown and send nothing to the workspace.
  EXPECT_TRUE(takeRequests().empty());
}

}  // namespace
}  // namespace hv
