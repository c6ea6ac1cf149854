#pragma once

#include <QMetaType>
#include <QString>

// One cell of a quote table: its formatted text, its text colour, the
// background colour of its flash ("#00000000" for none) and its Qt alignment
// flags (4 centred, 1 left, 2 right).
//
// ORDER: fields in this order; views and callers build cells positionally.
struct TableItemData {
    QString text;
    QString color;
    QString acolor;
    int align = 0;
};

Q_DECLARE_METATYPE(TableItemData)
