#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <atomic>
#include <cstdint>

// What the paint board and the chart need from a figure that holds an
// editable text: the text, its font and its colour.
//
// The QML layer cannot hold a C++ pointer as a number on a 64-bit build, so
// every editor carries a process-unique handle instead; the chart hands the
// handle to the text dialog (showTextDlg) and the board finds the editor
// again by it when the dialog answers (setPaintBoardEditText). Handles are
// never 0 and never reused.
class IPaintTextEditor {
public:
    virtual ~IPaintTextEditor() = default;

    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    virtual void setFont(const QFont& font) = 0;
    virtual QFont font() const = 0;
    virtual void setTextColor(const QColor& color) = 0;
    virtual QColor textColor() const = 0;

    uint32_t editorHandle() const { return m_handle; }

protected:
    IPaintTextEditor() : m_handle(nextHandle()) {}
    IPaintTextEditor(const IPaintTextEditor&) : m_handle(nextHandle()) {}
    IPaintTextEditor& operator=(const IPaintTextEditor&) { return *this; }

private:
    static uint32_t nextHandle() {
        static std::atomic<uint32_t> counter{0};
        uint32_t handle = ++counter;
        if (handle == 0)
            handle = ++counter;
        return handle;
    }

    uint32_t m_handle;
};
