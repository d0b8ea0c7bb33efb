/*
 * Turns Qt's focusChanged signal into a text log: the file is opened once, and the connected
 * handler appends one line for each widget that gains the focus. Line walks the widgets of the
 * focused control's window, keeps those Tab can reach and describes them through NameOf, Place and
 * PanelOf. The handler shares ownership of the file, which stays open as long as the connection
 * lasts.
 */
#include "focus_trace.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace brimtal {
namespace {

// The nearest name a test can tell controls apart by: the object's name, else its class
// and its place among its parent's children.
QString NameOf(const QWidget* widget) {
  if (!widget->objectName().isEmpty()) return widget->objectName();
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (const QObject* parent = widget->parent()) {
    // children() also holds objects that are no widgets, such as layouts, and they count: a
    // nameless QLineEdit, fourth child of "form", becomes "form/QLineEdit#3".
    name += u'#' + QString::number(parent->children().indexOf(const_cast<QWidget*>(widget)));
    if (const auto* parentWidget = qobject_cast<const QWidget*>(parent))
      name = NameOf(parentWidget) + u'/' + name;
  }
  return name;
}

QString Place(const QWidget* widget) {
  const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1,%2,%3,%4")
      .arg(topLeft.x())
      .arg(topLeft.y())
      .arg(widget->width())
      .arg(widget->height());
}

bool TabReaches(const QWidget* widget) {
  return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
         widget->focusProxy() == nullptr;
}

// The widget a control is laid out in: controls of one panel or page share it.
QString PanelOf(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return parent != nullptr ? NameOf(parent) : QString();
}

// focus<TAB>name<TAB>x,y,w,h<TAB>window title<TAB>name@x,y,w,h@panel;... (the reachable
// ones)<TAB>panel
QByteArray Line(const QWidget* focused) {
  const QWidget* window = focused->window();
  QString reachable;
  for (const QWidget* child : window->findChildren<QWidget*>()) {
    // findChildren also goes down into child dialogs, which are windows of their own and outside
    // this window's Tab chain.
    if (child->window() != window || !TabReaches(child)) continue;
    if (!reachable.isEmpty()) reachable += u';';
    reachable += NameOf(child) + u'@' + Place(child) + u'@' + PanelOf(child);
  }
  // One arg call fills the five places in a single pass, so a "%1" inside a title stays as it is.
  const QString line =
      QStringLiteral("focus\t%1\t%2\t%3\t%4\t%5\n")
          .arg(NameOf(focused), Place(focused), window->windowTitle(), reachable, PanelOf(focused));
  return line.toUtf8();
}

}  // namespace

void TraceFocusIfAsked(QApplication& application) {
  const char* path = std::getenv("BRIMTAL_FOCUS_TRACE");
  if (path == nullptr || *path == '\0') return;
  auto file = std::make_shared<QFile>(QString::fromLocal8Bit(path));
  if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
  QObject::connect(&application, &QApplication::focusChanged, &application,
                   [file](QWidget*, QWidget* now) {
                     // now is null when the focus leaves the application; no line is written then.
                     if (now != nullptr) file->write(Line(now));
                   });
}

}  // namespace brimtal
