#pragma once

#include <QWidget>

#include <functional>

#include "platform/Published.h"

class QLabel;
class QStackedLayout;

namespace hv {

class AddBookmarkStateModel;
class ApplicationStateModel;
class BookmarkPreview;
class IconButton;
namespace kit {
class OrquellButton;
class OrquellTextFieldView;
class Text;
}  // namespace kit

// The editor's content, 534 x 440 in a fixed light look: the target row in a bubble (browse, or a
// link), the preview tile with its help note, Add or Save, Delete and Reset; after Add or Save a
// success view in its place.
class AddBookmarkView : public QWidget {
 public:
  AddBookmarkView(AddBookmarkStateModel& model, ApplicationStateModel& application,
                  std::function<void()> openColorPicker, std::function<void()> closeWindow,
                  QWidget* parent = nullptr);

  bool succesState() const { return succesState_; }
  // Back to the form (a new request while the success view shows).
  void showForm();

  kit::OrquellButton& browseButton() { return *browse_; }
  kit::OrquellTextFieldView& linkField() { return *link_; }
  kit::OrquellButton& addButton() { return *add_; }
  kit::OrquellButton& deleteButton() { return *delete_; }
  kit::OrquellButton& resetButton() { return *reset_; }
  kit::OrquellButton& addNewButton() { return *addNew_; }
  kit::OrquellButton& closeButton() { return *close_; }
  BookmarkPreview& preview() { return *preview_; }
  QWidget& helpNote() { return *help_; }
  kit::Text& message() { return *message_; }
  kit::Text& successTitle() { return *successTitle_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildForm();
  QWidget* buildSuccess();
  QWidget* buildHelpNote(QWidget* parent);
  void addOrSave();
  void setSuccesState(bool success);
  void scheduleRefresh();
  void refresh();
  void placeHelpNote();

  AddBookmarkStateModel& model_;
  ApplicationStateModel& application_;
  std::function<void()> openColorPicker_;
  std::function<void()> closeWindow_;
  bool succesState_ = false;
  bool refreshPending_ = false;
  QStackedLayout* pages_ = nullptr;
  kit::OrquellButton* browse_ = nullptr;
  kit::OrquellTextFieldView* link_ = nullptr;
  kit::OrquellButton* add_ = nullptr;
  kit::Text* addLabel_ = nullptr;
  kit::OrquellButton* delete_ = nullptr;
  kit::OrquellButton* reset_ = nullptr;
  kit::OrquellButton* addNew_ = nullptr;
  kit::OrquellButton* close_ = nullptr;
  kit::Text* message_ = nullptr;
  kit::Text* successTitle_ = nullptr;
  BookmarkPreview* preview_ = nullptr;
  QWidget* help_ = nullptr;
  IconButton* helpClose_ = nullptr;
  Cancellables subscriptions_;
};

}  // namespace hv
