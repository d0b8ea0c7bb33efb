#pragma once
// A control found by its objectName, as a user's tools find it: the window keeps its
// widgets to itself. A missing control fails the test where it is asked for.

#include <QAbstractItemView>
#include <QBrush>
#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimtal {

template <class T>
T* Find(const QObject* root, const char* name) {
  T* found = root->findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) throw std::runtime_error(std::string("no control named ") + name);
  return found;
}

template <class T, class W>
T* Find(const std::unique_ptr<W>& root, const char* name) {
  return Find<T>(root.get(), name);
}

// One of a numbered row of controls ("edShapeA1" ... "edShapeA5"), counted from 0.
template <class T, class R>
T* Find(const R& root, const char* prefix, std::size_t index) {
  return Find<T>(root, (prefix + std::to_string(index + 1)).c_str());
}

// The whole row of them, in order.
template <class T, class R>
std::vector<T*> FindRow(const R& root, const char* prefix, std::size_t count) {
  std::vector<T*> row;
  for (std::size_t i = 0; i < count; ++i) row.push_back(Find<T>(root, prefix, i));
  return row;
}

// What a table shows in a cell, as a user sees it: no cell, no text.
inline QString CellText(const QAbstractItemView* table, int row, int column) {
  return table->model()->index(row, column).data(Qt::DisplayRole).toString();
}

inline QBrush CellBackground(const QAbstractItemView* table, int row, int column) {
  return table->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>();
}

inline int RowCount(const QAbstractItemView* table) {
  return table->model()->rowCount();
}

}  // namespace brimtal
