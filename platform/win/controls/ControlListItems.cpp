// The LM_ messages of list boxes and combo boxes, answered on the items'
// model; the control keeps the selection.
#include "platform/win/controls/ControlListItems.h"

#include <algorithm>
#include <cstring>

#include "platform/win/controls/ControlCommon.h"

namespace pmwin {

namespace {

constexpr int ItemTextRole = Qt::UserRole + 1;    // QByteArray: the bytes the program gave
// As wide as a message parameter, so that a handle may hold an address.
constexpr int ItemHandleRole = Qt::UserRole + 2;  // quintptr

// Indices travel as signed 16-bit values, so a list holds at most this many.
constexpr int MaxItems = 0x7FFF;

// The index argument of a message: a signed 16-bit value.
LONG indexParam(MPARAM mp) { return SHORT(SHORT1FROMMP(mp)); }

MRESULT indexResult(LONG index) { return MRFROMLONG(ULONG(index)); }

bool isRow(const QStandardItemModel& items, LONG index) { return index >= 0 && index < items.rowCount(); }

QString displayText(const QStandardItemModel& items, int row)
{
    return items.data(items.index(row, 0), Qt::DisplayRole).toString();
}

// Case-blind first, so "apple" sorts before "Banana"; the case only orders
// texts that differ in nothing else.
int compareItemTexts(const QString& a, const QString& b)
{
    const int blind = QString::compare(a, b, Qt::CaseInsensitive);
    return blind ? blind : QString::compare(a, b, Qt::CaseSensitive);
}

// Before the first item that sorts after text (ascending) or before it
// (descending), so equal texts keep the order they came in. A binary search:
// the list is in that order already, and a fill of tens of thousands of
// items must not compare each with all before it.
int sortedRow(const QStandardItemModel& items, const QString& text, bool ascending)
{
    int first = 0, count = items.rowCount();
    while (count > 0) {
        const int half = count / 2;
        const int order = compareItemTexts(displayText(items, first + half), text);
        if (ascending ? order <= 0 : order >= 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

bool textMatches(const QString& item, const QString& text, USHORT flCmd)
{
    const Qt::CaseSensitivity cs = (flCmd & LSS_CASESENSITIVE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (flCmd & LSS_SUBSTRING) return item.contains(text, cs);
    if (flCmd & LSS_PREFIX) return item.startsWith(text, cs);
    return QString::compare(item, text, cs) == 0;
}

class RowChange {
public:
    explicit RowChange(ItemList& list) : list_(list) { list_.beginRowChange(); }
    ~RowChange() { list_.endRowChange(); }
    RowChange(const RowChange&) = delete;
    RowChange& operator=(const RowChange&) = delete;

private:
    ItemList& list_;
};

// LIT_END, LIT_SORTASCENDING, LIT_SORTDESCENDING or a row; a row past the
// end appends. Answers the new item's row.
MRESULT insertItem(ItemList& list, LONG where, PCSZ pszText)
{
    QStandardItemModel& items = list.items();
    if (!pszText) return indexResult(LIT_ERROR);
    if (items.rowCount() >= MaxItems) return indexResult(LIT_MEMERROR);
    const QString text = QString::fromUtf8(pszText);
    int row = 0;
    switch (where) {
    case LIT_END: row = items.rowCount(); break;
    case LIT_SORTASCENDING: row = sortedRow(items, text, true); break;
    case LIT_SORTDESCENDING: row = sortedRow(items, text, false); break;
    default:
        if (where < 0) return indexResult(LIT_ERROR);
        row = std::min<int>(where, items.rowCount());
        break;
    }
    auto* item = new QStandardItem(text);
    item->setData(QByteArray(pszText), ItemTextRole);
    item->setData(QVariant::fromValue<quintptr>(0), ItemHandleRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    RowChange change(list);
    items.insertRow(row, item);
    return indexResult(row);
}

// Answers the number of items left.
MRESULT deleteItem(ItemList& list, LONG index)
{
    if (!isRow(list.items(), index)) return indexResult(LIT_ERROR);
    RowChange change(list);
    list.items().removeRow(int(index));
    return indexResult(list.items().rowCount());
}

MRESULT deleteAll(ItemList& list)
{
    RowChange change(list);
    list.items().removeRows(0, list.items().rowCount());
    return MRFROMLONG(TRUE);
}

MRESULT setItemText(ItemList& list, LONG index, PCSZ pszText)
{
    QStandardItemModel& items = list.items();
    if (!pszText || !isRow(items, index)) return MRFROMLONG(FALSE);
    QStandardItem* item = items.item(int(index));
    item->setText(QString::fromUtf8(pszText));
    item->setData(QByteArray(pszText), ItemTextRole);
    return MRFROMLONG(TRUE);
}

MRESULT queryItemTextLength(ItemList& list, LONG index)
{
    if (!isRow(list.items(), index)) return indexResult(LIT_ERROR);
    return indexResult(LONG(itemText(list.items(), int(index)).size()));
}

// Copies at most cchMax - 1 bytes, never the start of a character without
// its end, and a NUL; answers the bytes copied.
MRESULT queryItemText(ItemList& list, LONG index, USHORT cchMax, PSZ pszBuffer)
{
    if (!pszBuffer || cchMax == 0) return 0;
    pszBuffer[0] = '\0';
    if (!isRow(list.items(), index)) return 0;
    const std::string text = itemText(list.items(), int(index));
    const size_t n = utf8PrefixLength(text, cchMax - 1u);
    std::memcpy(pszBuffer, text.data(), n);
    pszBuffer[n] = '\0';
    return MRFROMLONG(ULONG(n));
}

MRESULT setItemHandle(ItemList& list, LONG index, quintptr handle)
{
    if (!isRow(list.items(), index)) return MRFROMLONG(FALSE);
    list.items().item(int(index))->setData(QVariant::fromValue(handle), ItemHandleRole);
    return MRFROMLONG(TRUE);
}

MRESULT queryItemHandle(ItemList& list, LONG index)
{
    if (!isRow(list.items(), index)) return 0;
    return reinterpret_cast<MRESULT>(list.items().item(int(index))->data(ItemHandleRole).value<quintptr>());
}

// LIT_NONE deselects every item.
MRESULT selectItem(ItemList& list, LONG index, bool selected)
{
    if (index == LIT_NONE) {
        list.setRowSelected(-1, false);
        return MRFROMLONG(TRUE);
    }
    if (!isRow(list.items(), index)) return MRFROMLONG(FALSE);
    list.setRowSelected(int(index), selected);
    return MRFROMLONG(TRUE);
}

// LIT_FIRST: the first selected item; LIT_CURSOR: the cursor's item; a
// row: the next selected item after it.
MRESULT querySelection(ItemList& list, LONG after)
{
    if (after == LIT_CURSOR) return indexResult(list.cursorRow());
    if (after != LIT_FIRST && !isRow(list.items(), after)) return indexResult(LIT_NONE);
    const int row = list.selectedRow(int(after));
    return indexResult(row < 0 ? LIT_NONE : row);
}

MRESULT searchString(ItemList& list, MPARAM mp1, PCSZ pszText)
{
    if (!pszText) return indexResult(LIT_ERROR);
    return indexResult(searchItems(list.items(), SHORT1FROMMP(mp1), SHORT(SHORT2FROMMP(mp1)), QString::fromUtf8(pszText)));
}

}  // namespace

bool isListMessage(ULONG msg)
{
    return msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL;
}

MRESULT answerListMessage(ItemList& list, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case LM_QUERYITEMCOUNT: return indexResult(list.items().rowCount());
    case LM_INSERTITEM: return insertItem(list, indexParam(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_DELETEITEM: return deleteItem(list, indexParam(mp1));
    case LM_DELETEALL: return deleteAll(list);
    case LM_SETITEMTEXT: return setItemText(list, indexParam(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_QUERYITEMTEXTLENGTH: return queryItemTextLength(list, indexParam(mp1));
    case LM_QUERYITEMTEXT:
        return queryItemText(list, indexParam(mp1), SHORT2FROMMP(mp1), static_cast<PSZ>(PVOIDFROMMP(mp2)));
    case LM_SETITEMHANDLE: return setItemHandle(list, indexParam(mp1), reinterpret_cast<quintptr>(mp2));
    case LM_QUERYITEMHANDLE: return queryItemHandle(list, indexParam(mp1));
    case LM_SELECTITEM: return selectItem(list, indexParam(mp1), SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION: return querySelection(list, indexParam(mp1));
    case LM_SEARCHSTRING: return searchString(list, mp1, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    default: return 0;
    }
}

std::string itemText(const QStandardItemModel& items, int row)
{
    const QByteArray bytes = items.data(items.index(row, 0), ItemTextRole).toByteArray();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

LONG searchItems(const QStandardItemModel& items, USHORT flCmd, LONG after, const QString& text)
{
    const int count = items.rowCount();
    if (after != LIT_FIRST && !isRow(items, after)) return LIT_ERROR;
    const int first = after == LIT_FIRST ? 0 : int(after) + 1;
    for (int n = 0; n < count; ++n) {
        const int row = (first + n) % count;
        if (textMatches(displayText(items, row), text, flCmd)) return row;
    }
    return LIT_NONE;
}

}  // namespace pmwin
