#include "ui/edit_box.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/stored_qstring.h"

namespace veltrano::ui {

EditBox::EditBox(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setTabChangesFocus(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  // The selection is hidden while the box has no focus.
  colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  setPalette(colours);
}

Text EditBox::StoredText() const {
  // The raw text keeps non-breaking spaces that toPlainText() would turn into spaces;
  // paragraphs and line breaks made with Shift+Enter both become CR LF.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return StoredFromQString(text);
}

void EditBox::SetStoredText(TextView text) {
  // CR LF, CR and LF each end a line here.
  setPlainText(ToQString(text));
}

}  // namespace veltrano::ui

namespace veltrano::ui {

void EditBox::SelectStored(TextView text, std::size_t offset, std::size_t length) {
  if (offset + length > text.size()) return;
  // The box's position of a stored byte offset: CR LF is one line end there.
  const auto position = [text](std::size_t bytes) {
    const QString before = ToQString(text.Slice(0, bytes));
    return static_cast<int>(before.size() - before.count(QStringLiteral("\r\n")));
  };
  QTextCursor cursor(document());
  cursor.setPosition(position(offset));
  cursor.setPosition(position(offset + length), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
}

}  // namespace veltrano::ui
