#include "config/ui/MaskedEdit.h"

#include "config/EditMask.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Characters the line edit reads as mask syntax.
bool LineEditSpecial(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\;[]{}").contains(c);
}

// Reads '.' and ',' typed into a masked edit as the locale's decimal point,
// the literal the mask shows before the decimals, and a blank as the end of
// the part typed.
class DecimalMarkFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // only a coordinate's edit: a name's edit keeps its blanks and marks as typed
        if (key->text().size() != 1 || mask_.isEmpty() || sending_)
            return false;
        const QChar typed = key->text().front();
        if (typed == QLatin1Char(' ')) {
            // the edit would take a blank as the blank literal before the
            // hemisphere and skip the parts between
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->hasSelectedText()) {
                edit->setCursorPosition(CursorAfterTypedBlank(mask_, edit->cursorPosition()));
                return true;
            }
            return false;
        }
        if (typed != QLatin1Char('.') && typed != QLatin1Char(','))
            return false;
        const QChar mark = DisplayDecimalMark(typed);
        if (mark == typed && key->key() == KeyOf(mark))
            return false;
        // the mark as if typed on its own key, whatever key brought it
        QKeyEvent local(QEvent::KeyPress, KeyOf(mark), key->modifiers() & ~Qt::KeypadModifier, QString(mark));
        sending_ = true;
        QCoreApplication::sendEvent(watched, &local);
        sending_ = false;
        return true;
    }

public:
    // the settings record's mask of the edit
    void SetMask(const QString& mask) { mask_ = mask; }

private:
    QString mask_;
    static int KeyOf(QChar mark) { return mark == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_Period; }
    bool sending_ = false;
};

} // namespace

QString LineEditMask(const QString& mask)
{
    if (mask.isEmpty())
        return QString();
    const qsizetype split = mask.indexOf(QLatin1Char(';'));
    const QString pattern = split < 0 ? mask : mask.left(split);
    const qsizetype blankAt = mask.lastIndexOf(QLatin1Char(';'));
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('<') && i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('>')) {
            out += QLatin1Char('!');
            ++i;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            out += c;
        } else if (c == QLatin1Char('!')) {
            // blanks at the start instead of the end: the line edit has no such choice
        } else if (c == QLatin1Char('\\')) {
            if (++i < pattern.size()) {
                if (LineEditSpecial(pattern[i]))
                    out += QLatin1Char('\\');
                out += pattern[i];
            }
        } else if (const QChar code = EditMaskInputCode(c); !code.isNull()) {
            out += code;
        } else {
            if (LineEditSpecial(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    if (split >= 0 && blankAt > split && blankAt + 1 < mask.size())
        out += QLatin1Char(';') + mask.mid(blankAt + 1, 1);
    return out;
}

void SetEditMask(QLineEdit& edit, const QString& mask)
{
    edit.setInputMask(LineEditMask(DisplayEditMask(mask)));
    // by type: the filter has no meta-object of its own, so findChild would take any child
    DecimalMarkFilter* filter = nullptr;
    for (QObject* child : edit.children())
        if (auto* mine = dynamic_cast<DecimalMarkFilter*>(child))
            filter = mine;
    if (!filter) {
        filter = new DecimalMarkFilter(&edit);
        edit.installEventFilter(filter);
    }
    filter->SetMask(mask);
}

QString MaskedEditValue(const QLineEdit& edit, const QString& mask)
{
    return EditMaskValue(mask, edit.displayText());
}
