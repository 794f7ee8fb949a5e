// The drop-down of choices under an entry field (EM_SETCHOICES): a list in
// a window of its own that never takes the focus, so the field keeps the
// keyboard and the typing while it is open.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QListWidget;

namespace pmwin {

class ChoiceList : public QFrame {
public:
    // take is called with a line's index once the user has taken it and
    // the list has closed.
    ChoiceList(QLineEdit* field, std::function<void(int)> take);

    // Shows the lines under the field; no lines close the list.
    void setLines(const QStringList& lines);
    void closeList();
    bool isOpen() const { return isVisible(); }
    int lineCount() const;
    QString line(int index) const;

    // The field's keys that the open list answers (Up, Down, Enter with a
    // line highlighted, Escape); true when the key was used.
    bool useKey(const QKeyEvent& key);
    // True for a key that useKey would use, so that no shortcut takes it.
    bool wantsKey(const QKeyEvent& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QListWidget* list_;
    std::function<void(int)> take_;
    QPointer<QWidget> watchedWindow_;

    void placeUnderField();
    void moveHighlight(int step);
    void takeLine(int index);
    void watchWindow(QWidget* window);
};

}  // namespace pmwin
