#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include "quote/QuoteContext.h"
#include "vadizada.h"

// The securities of one quote board page as {code, market, name}: the list a
// security view steps through with PageUp/PageDown and a multi-chart view
// shows side by side. It is given a board's request description (the JSON
// text of quote_ctx_dump, as the quote table model's getCtx() gives it and
// the views edit it), asks the quote library once with the list option, and
// publishes the reply's securities in reply order.
//
// The model owns its one context (shared handle, released by its last
// owner); it takes only replies of that context. A description the library
// refuses leaves the model as it was: the previous context, its list. GUI
// thread only; the reply slot runs while the quote engine thread waits.
class MultiStockModel : public QObject {
    Q_OBJECT
    // The list of the last reply: objects with "code" (text), "market"
    // (int) and "name" (text).
    Q_PROPERTY(QVariant securities READ securities NOTIFY dataChange)
public:
    explicit MultiStockModel(QObject* parent = nullptr);

    QVariant securities() const { return m_list; }

    // Replaces the context by one built from `str` and asks for its list
    // once. False, with a warning in the log, when the library refuses the
    // text; the model then keeps its context and list.
    Q_INVOKABLE bool setCtx(QString str);
    // The previous or next page of the description; the page arrives as a
    // reply. Nothing happens before a description was set.
    Q_INVOKABLE void pageUp();
    Q_INVOKABLE void pageDown();

    // Introspection for tests: the model's context, null before setCtx.
    quote_ctx_t* context() const { return m_ctx.get(); }

signals:
    // After every reply of the model's context: the whole list.
    void dataChange(QVariant data);

public slots:
    void onQuotePeroidRealTime(QuoteReply* rpl);

private:
    static QString refusalReason(const QByteArray& text);

    QuoteContextHandle m_ctx;
    QJsonArray m_list;
};
