/*
 * Gives editor widgets a fixed light look. One function sets a widget's palette and opaque fill.
 * Two others build kit::OrquellButton instances with the light colour scheme, each with a lambda
 * that makes the label as a kit::Text. The lambdas hold their own copies of the label and sizing
 * values, taken by value when the button is built.
 */
#include "editor/EditorLook.h"

#include <QPalette>
#include <QWidget>

#include "uikit/HexColor.h"
#include "uikit/Text.h"

namespace hv::editorlook {

void fillBackground(QWidget& widget, const char* hex) {
  QPalette palette;  // the application's default light palette, not the desktop's
  const QColor fill = kit::toQColor(kit::hexColor(hex));
  // Windows, input fields and buttons all show the one fill colour.
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, fill);
  // All three text roles use the grey of kGray28.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, QColor(0x28, 0x28, 0x28));
  palette.setColor(QPalette::PlaceholderText, QColor(0x8D, 0x8D, 0x8D));
  palette.setColor(QPalette::Highlight, QColor(0xB4, 0xD5, 0xFE));
  palette.setColor(QPalette::HighlightedText, QColor(0x28, 0x28, 0x28));
  widget.setPalette(palette);
  // Without this, the palette's Window colour is not painted behind the widget.
  widget.setAutoFillBackground(true);
}

kit::OrquellButton* kitButton(kit::OrquellButtonType type, const QString& label, QSize size,
                              std::function<void()> action) {
  return new kit::OrquellButton(type, std::move(action), kit::ColorScheme::Light, false, false,
                                [label, size] {
                                  auto* text = new kit::Text(label, kit::TextStyle::buttonsAndForms(1));
                                  text->setAlignment(Qt::AlignCenter);
                                  text->setFixedSize(size);
                                  return text;
                                });
}

kit::OrquellButton* plainButton(const QString& label, const char* hex, int padding,
                                std::function<void()> action, double opacity) {
  return new kit::OrquellButton(kit::OrquellButtonType::Plain, std::move(action), kit::ColorScheme::Light,
                                false, false, [label, hex, padding, opacity] {
                                  auto* text = new kit::Text(label, kit::TextStyle::contentS());
                                  text->setColor(kit::withOpacity(kit::hexColor(hex), opacity));
                                  text->setAlignment(Qt::AlignCenter);
                                  // The width is the text's natural width plus padding on each
                                  // side, and the height is fixed at 24: a 40-pixel text with
                                  // padding 8 gives 56 by 24.
                                  text->setFixedSize(text->sizeHint().width() + 2 * padding, 24);
                                  return text;
                                });
}

}  // namespace hv::editorlook
