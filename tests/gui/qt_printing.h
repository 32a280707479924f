/*
 * Gives googletest PrintTo overloads, which it calls to show values in failure messages, for
 * QString, QStringList and QSize.
 */
#pragma once

// Readable failure messages for the toolkit's strings and sizes.

#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
// Elements print unquoted, joined by commas.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}
inline void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << " x " << size.height();
}
