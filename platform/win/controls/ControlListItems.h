// The items of a list box, which a combo box's list shares: each item's text
// as the program gave it (display code page, UTF-8 here) and its handle, and
// the LM_ messages that insert, find, read, select and delete them. Handles
// belong to items, not to positions: they move with their item when others
// are inserted or deleted, and a new item starts with handle 0.
#pragma once

#include <QStandardItemModel>

#include "platform/win/WinInternal.h"

namespace pmwin {

// What a control with a list gives the LM_ messages: its items and its
// selection, which a list box and a combo box keep differently.
class ItemList {
public:
    virtual ~ItemList() = default;

    virtual QStandardItemModel& items() = 0;

    // The first selected row after row `after` (-1: from the top), or -1.
    virtual int selectedRow(int after) const = 0;
    // The row with the keyboard cursor, or -1.
    virtual int cursorRow() const = 0;
    // Selects or deselects row (-1: deselects every row). The owner hears
    // of it when the selection changes, as for the user's own choice.
    virtual void setRowSelected(int row, bool selected) = 0;

    // Rows are inserted or deleted between these two calls: the selected
    // items stay selected (a deleted one is gone) and the owner is not told.
    virtual void beginRowChange() = 0;
    virtual void endRowChange() = 0;
};

// LM_QUERYITEMCOUNT … LM_DELETEALL.
bool isListMessage(ULONG msg);
MRESULT answerListMessage(ItemList& list, ULONG msg, MPARAM mp1, MPARAM mp2);

// The text of row as the program gave it.
std::string itemText(const QStandardItemModel& items, int row);

// The row of the first item whose text matches text as LSS_* flags say
// (neither LSS_PREFIX nor LSS_SUBSTRING: the whole text), searching after row
// `after` (LIT_FIRST: from the top) and on from the top again; LIT_NONE
// when none matches, LIT_ERROR for a row that does not exist.
LONG searchItems(const QStandardItemModel& items, USHORT flCmd, LONG after, const QString& text);

}  // namespace pmwin
