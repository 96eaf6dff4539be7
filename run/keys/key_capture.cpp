#include "run/keys/key_capture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <utility>

#include "run/keys/key_names.h"

namespace vok::run {
namespace {

// The widget Qt hands a key to first, chosen the way Qt's widget windows choose it.
QWidget* first_key_receiver() {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget();
}

bool is_printable(const QString& text) {
    if (text.isEmpty()) return false;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isPrint(c)) return false;
    }
    return true;
}

}  // namespace

KeyCapture::KeyCapture(QObject* parent) : QObject(parent) {}

KeyCapture::~KeyCapture() {
    if (hooked_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void KeyCapture::_start_key_listen(std::uint64_t owner) {
    {
        std::lock_guard lock(buffer_mutex_);
        _key_buf.clear();
        owners_.insert(owner);
        _key_listening.store(true);
    }
    request_apply_listening();
}

void KeyCapture::_stop_key_listen(std::uint64_t owner) {
    {
        std::lock_guard lock(buffer_mutex_);
        owners_.erase(owner);
        _key_listening.store(!owners_.empty());
    }
    request_apply_listening();
}

void KeyCapture::keep_only(const std::set<std::uint64_t>& kept) {
    {
        std::lock_guard lock(buffer_mutex_);
        std::erase_if(owners_, [&kept](std::uint64_t owner) { return !kept.contains(owner); });
        _key_listening.store(!owners_.empty());
    }
    request_apply_listening();
}

std::string KeyCapture::_read_key_buf() {
    std::lock_guard lock(buffer_mutex_);
    return std::exchange(_key_buf, {});
}

void KeyCapture::_on_key_press(const QKeyEvent& event) {
    if (!_key_listening.load()) return;
    std::string entry;
    if (const QString text = event.text(); is_printable(text)) {
        entry = text.toStdString();
    } else if (const QString name = keysym_name(event);
               !name.isEmpty() && !is_left_out_modifier(name)) {
        entry = "[" + name.toStdString() + "]";
    }
    if (entry.empty()) return;
    std::lock_guard lock(buffer_mutex_);
    _key_buf += entry;
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    if (is_new_press(watched, *event)) _on_key_press(static_cast<const QKeyEvent&>(*event));
    return false;  // only watching: the key goes on to its widget
}

// A start and a stop posted from a worker may arrive after a later call on the interface
// thread, so the posted work does not carry "on" or "off": it brings the hook in line with
// the flag as it stands when it runs.
void KeyCapture::request_apply_listening() {
    if (QThread::currentThread() == thread()) {
        apply_listening();
    } else {
        QMetaObject::invokeMethod(this, &KeyCapture::apply_listening, Qt::QueuedConnection);
    }
}

void KeyCapture::apply_listening() {
    QCoreApplication* app = QCoreApplication::instance();
    const bool wanted = _key_listening.load();
    if (!app || wanted == hooked_) return;
    if (wanted) {
        app->installEventFilter(this);
    } else {
        app->removeEventFilter(this);
    }
    hooked_ = wanted;
    awaiting_key_press_ = false;
}

bool KeyCapture::is_new_press(QObject* watched, const QEvent& event) {
    const bool query = event.type() == QEvent::ShortcutOverride;
    if (!query && event.type() != QEvent::KeyPress) return false;
    // The window's own copy and the re-sends to parent widgets are the same press again.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget) return false;
    const QWidget* first = first_key_receiver();
    if (first ? widget != first : !widget->isWindow()) return false;
    if (query) {
        awaiting_key_press_ = true;
        return true;
    }
    return !std::exchange(awaiting_key_press_, false);
}

}  // namespace vok::run
