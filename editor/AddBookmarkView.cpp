/*
 * Builds the bookmark editor's content as two stacked pages, a form and a success view, and keeps
 * them in step with the add-bookmark model and the application's help flag. The constructor builds
 * both pages, subscribes to model changes and to the help flag, then refreshes once. Every change
 * queues at most one refresh, which reads the model and sets the page, enabled states, labels,
 * error text and help-note visibility in a single pass. Add or Save moves to the success page only
 * when the model accepts it, and the success page's buttons prepare the model for a new bookmark.
 * The help note floats over the form and is placed again whenever the preview moves.
 */
#include "editor/AddBookmarkView.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "editor/BookmarkPreview.h"
#include "editor/EditorLook.h"
#include "model/AddBookmarkStateModel.h"
#include "model/ApplicationStateModel.h"
#include "panel/IconButton.h"
#include "panel/Shapes.h"
#include "uikit/HexColor.h"
#include "uikit/Images.h"
#include "uikit/OrquellTextFieldView.h"
#include "uikit/Palette.h"
#include "uikit/Text.h"

namespace hv {
namespace {

// kSize is the whole view's fixed size; kBubble is the bubble widget's size, whose painted path is
// half a pixel shorter (75.5) than its 76 height.
constexpr QSize kSize{534, 440};
constexpr QSize kBubble{470, 76};

// The white speech bubble behind the target row, its arrow pointing down at the preview.
class TargetBubble : public QWidget {
 public:
  explicit TargetBubble(QWidget* parent) : QWidget(parent) {
    setFixedSize(kBubble);
    // A faint shadow (alpha 8 of 255), blurred by 20 and offset 12 down; the effect is parented to
    // the bubble, which owns it.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 8));
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 12);
    setGraphicsEffect(shadow);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BubblePanelBackground bubble(BubblePanelBackgroundArrowPosition::Bottom, {12, 7.5});
    painter.fillPath(bubble.path(QRectF(0, 0, 470, 75.5)), Qt::white);
  }
};

// A centred, fixed-size label in the buttons-and-forms style, handed to kit buttons as their
// content.
kit::Text* buttonLabel(const QString& text, QSize size) {
  auto* label = new kit::Text(text, kit::TextStyle::buttonsAndForms(1));
  label->setAlignment(Qt::AlignCenter);
  label->setFixedSize(size);
  return label;
}

}  // namespace

AddBookmarkView::AddBookmarkView(AddBookmarkStateModel& model, ApplicationStateModel& application,
                                 std::function<void()> openColorPicker, std::function<void()> closeWindow,
                                 QWidget* parent)
    : QWidget(parent),
      model_(model),
      application_(application),
      openColorPicker_(std::move(openColorPicker)),
      closeWindow_(std::move(closeWindow)) {
  setFixedSize(kSize);
  editorlook::fillBackground(*this, "#F6F6F6");
  // Page order is relied on: refresh shows index 1 for success and 0 for the form, so the form
  // must be added first.
  pages_ = new QStackedLayout(this);
  pages_->addWidget(buildForm());
  pages_->addWidget(buildSuccess());
  // Both sources go through scheduleRefresh so a burst of stores costs one refresh; the handles in
  // subscriptions_ live as long as the view.
  subscriptions_.push_back(model.objectWillChange.connect([this] { scheduleRefresh(); }));
  subscriptions_.push_back(application.isShowCreateBookmarkHelp.onStore([this](bool) { scheduleRefresh(); }));
  // Runs synchronously so the widgets start in the model's current state; refresh dereferences the
  // widget pointers, so it must come after both pages are built.
  refresh();
}

QWidget* AddBookmarkView::buildForm() {
  auto* form = new QWidget;
  auto* bubble = new TargetBubble(form);
  browse_ = new kit::OrquellButton(
      kit::OrquellButtonType::Secondary, [this] { model_.chooseFile(); }, kit::ColorScheme::Light, false,
      false,
      [] {
        return buttonLabel(tr("Browse an app, file, folder"), {204, 36});
      });
  auto* orText = new kit::Text(tr("or"), kit::TextStyle::contentS());
  orText->setColor(kit::hexColor(editorlook::kGray28));
  orText->setFixedSize(orText->sizeHint());
  // The field's text is bound to the model's urlLink, so typing updates the model and the model's
  // changes reach refresh.
  link_ = new kit::OrquellTextFieldView(kit::OrquellTextViewType::Primary, kit::textBinding(model_.urlLink),
                                        tr("Paste URL"), false, false, kit::ColorScheme::Light,
                                        kit::Binding<int>::constant(-1));
  link_->setFixedSize(204, 36);
  message_ = new kit::Text(QString(), kit::TextStyle::contentS(0.85));
  message_->setColor(kit::Color::Base::red());
  message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addStretch();
  row->addWidget(browse_);
  row->addSpacing(8);
  row->addWidget(orText, 0, Qt::AlignVCenter);
  row->addSpacing(8);
  row->addWidget(link_);
  row->addStretch();
  auto* bubbleColumn = new QVBoxLayout(bubble);
  bubbleColumn->setContentsMargins(0, 16, 0, 0);
  bubbleColumn->setSpacing(1);
  bubbleColumn->addLayout(row);
  bubbleColumn->addWidget(message_);
  bubbleColumn->addStretch();

  preview_ = new BookmarkPreview(model_, openColorPicker_);
  // The label factory also stores the label in addLabel_, so refresh can switch its text between
  // Add and Save.
  add_ = new kit::OrquellButton(
      kit::OrquellButtonType::Primary, [this] { addOrSave(); }, kit::ColorScheme::Light, false, true,
      [this] {
        return addLabel_ = buttonLabel(tr("Add"), {144, 36});
      });
  // Delete and Reset act directly on the model; whether they are shown is decided in refresh.
  delete_ = editorlook::plainButton(tr("Delete"), editorlook::kGray8D, 0, [this] { model_.deleteTarget(); });
  reset_ = editorlook::plainButton(tr("Reset"), editorlook::kGray8D, 0, [this] { model_.reset(); });

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addWidget(delete_);
  bottom->addStretch();
  bottom->addWidget(reset_);

  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(22, 28, 22, 19);
  column->setSpacing(0);
  column->addWidget(bubble, 0, Qt::AlignHCenter);
  column->addSpacing(36);
  column->addWidget(preview_, 0, Qt::AlignHCenter);
  column->addSpacing(46);
  column->addWidget(add_, 0, Qt::AlignHCenter);
  column->addStretch();
  column->addLayout(bottom);

  // The note is a child of the form but in no layout, so it floats; the event filter on the
  // preview keeps it placed when the preview moves.
  help_ = buildHelpNote(form);
  preview_->installEventFilter(this);
  return form;
}

QWidget* AddBookmarkView::buildHelpNote(QWidget* parent) {
  auto* note = new QWidget(parent);
  note->setFixedWidth(121);
  helpClose_ = new IconButton({16, 16}, QStringLiteral("editor/Size=Small, Type=Close"),
                              QStringLiteral("editor/Size=Small, Type=CloseHover"),
                              [this] { application_.isShowCreateBookmarkHelp = false; });
  helpClose_->onHover = [this](bool inside) { helpClose_->setIsHover(inside); };
  auto* text = new kit::Text(tr("You can edit \nthe bookmark title here"), kit::TextStyle::contentS());
  text->setColor(kit::hexColor(editorlook::kGray8D));
  text->setAlignment(Qt::AlignRight | Qt::AlignTop);
  text->setFixedSize(103, 63);
  auto* arrow = new QLabel;
  // The image is made at this view's device pixel ratio so it stays sharp on high-density screens.
  const QPixmap arrowImage = kit::image(QStringLiteral("editor/help_arrow"), {30, 40}, devicePixelRatioF());
  arrow->setPixmap(arrowImage);
  arrow->setFixedSize(30, 40);

  auto* column = new QVBoxLayout(note);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(helpClose_, 0, Qt::AlignRight);
  auto* textRow = new QHBoxLayout;
  textRow->setContentsMargins(0, 0, 18, 5);
  textRow->addWidget(text, 0, Qt::AlignRight);
  column->addLayout(textRow);
  auto* arrowRow = new QHBoxLayout;
  arrowRow->setContentsMargins(0, 0, 9, 0);
  arrowRow->addWidget(arrow, 0, Qt::AlignRight);
  column->addLayout(arrowRow);
  note->adjustSize();
  return note;
}

QWidget* AddBookmarkView::buildSuccess() {
  auto* page = new QWidget;
  auto* ok = new QLabel;
  ok->setPixmap(kit::image(QStringLiteral("editor/ok"), {94, 94}, devicePixelRatioF()));
  ok->setFixedSize(94, 94);
  successTitle_ = new kit::Text(QString(), kit::TextStyle::hero());
  successTitle_->setColor(Color{0, 0, 0, 1});
  successTitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Leaves the success page before resetting the model, so the refresh that follows shows an empty
  // form.
  addNew_ =
      editorlook::kitButton(kit::OrquellButtonType::Secondary, tr("Add new bookmark"), {188, 36}, [this] {
        setSuccesState(false);
        model_.prepareForCreate();
      });
  close_ = editorlook::plainButton(
      tr("Close"), "#000000", 0,
      [this] {
        // The model is prepared for a new bookmark before the window is closed, so the next
        // opening starts fresh.
        model_.prepareForCreate();
        if (closeWindow_) closeWindow_();
      },
      0.6);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 114);
  column->setSpacing(0);
  column->addStretch();
  column->addWidget(ok, 0, Qt::AlignHCenter);
  column->addSpacing(28);
  column->addWidget(successTitle_, 0, Qt::AlignHCenter);
  column->addSpacing(32);
  column->addWidget(addNew_, 0, Qt::AlignHCenter);
  column->addSpacing(20);
  column->addWidget(close_, 0, Qt::AlignHCenter);
  return page;
}

void AddBookmarkView::showForm() {
  setSuccesState(false);
}

void AddBookmarkView::addOrSave() {
  // When the model refuses, the view stays on the form and the model's error reaches message_ on
  // the next refresh.
  if (model_.addOrSave()) setSuccesState(true);
}

void AddBookmarkView::setSuccesState(bool success) {
  succesState_ = success;
  refresh();
}

void AddBookmarkView::scheduleRefresh() {
  // For example, three stores during one change queue a single refresh; the flag is cleared before
  // refresh runs, so stores made during refresh queue another.
  if (refreshPending_) return;
  refreshPending_ = true;
  // Stores are announced before the model holds them: look once the current change is done.
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshPending_ = false;
        refresh();
      },
      Qt::QueuedConnection);
}

void AddBookmarkView::refresh() {
  pages_->setCurrentIndex(succesState_ ? 1 : 0);
  const bool hasTarget = model_.selectedBookmark() != nullptr;
  browse_->setEnabled(!model_.btnSelectAppIsDisabled());
  link_->setEnabled(!model_.isDisabledLinkField());
  link_->setError(model_.isErrorLink());
  add_->setEnabled(!model_.addBtnIsDisabled());
  // Text follows isCreate: creating shows Add and the added title, editing shows Save and the
  // changed title.
  addLabel_->setText(model_.isCreate() ? tr("Add") : tr("Save"));
  // Delete appears only when editing an existing target; Reset whenever any target is selected.
  delete_->setVisible(hasTarget && !model_.isCreate());
  reset_->setVisible(hasTarget);
  message_->setText(QString::fromStdString(model_.errorMessage()));
  successTitle_->setText(model_.isCreate() ? tr("Your bookmark was added!")
                                           : tr("Your bookmark was changed!"));
  // The title has a fixed size, so it is refitted after each text change to stay centred.
  successTitle_->setFixedSize(successTitle_->sizeHint());
  help_->setVisible(application_.isShowCreateBookmarkHelp());
  // Placed on every refresh as well as on preview moves, so the note follows the preview after
  // layout changes.
  placeHelpNote();
}

void AddBookmarkView::placeHelpNote() {
  // Centred on the padded preview, then 146 to the left and 13 down.
  const QRectF padded = QRectF(preview_->geometry()).adjusted(0, -35.5, 0, 0);
  const QPointF centre = padded.center() + QPointF(-146, 13);
  help_->move((centre - QPointF(help_->width() / 2.0, help_->height() / 2.0)).toPoint());
}

void AddBookmarkView::mousePressEvent(QMouseEvent* event) {
  // A click on the background ends the editing of a text field.
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  QWidget::mousePressEvent(event);
}

bool AddBookmarkView::eventFilter(QObject* watched, QEvent* event) {
  // Only the preview's Move events are acted on; the base result is returned so the event is not
  // consumed.
  if (watched == preview_ && event->type() == QEvent::Move) placeHelpNote();
  return QWidget::eventFilter(watched, event);
}

}  // namespace hv
