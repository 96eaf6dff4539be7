#include "ui/input_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <memory>

namespace vok::ui {

namespace {

const QString STOP_TEXT = QStringLiteral("■ 停止");

// Holds back user input meant for the owner's window while the dialog lives.
class ModalShield : public QObject {
  public:
    ModalShield(QDialog& dialog, QWidget* owner_window)
        : QObject(&dialog), dialog_(&dialog), owner_window_(owner_window) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!is_user_input(event->type()) || !owner_window_ || !dialog_ || !dialog_->isVisible())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != owner_window_) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            dialog_->raise();
            dialog_->activateWindow();
        }
        return true;
    }

  private:
    static bool is_user_input(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
                return true;
            default:
                return false;
        }
    }

    QPointer<QDialog> dialog_;
    QPointer<QWidget> owner_window_;
};

void offer_stop(QInputDialog& dialog, const std::function<void()>& stop) {
    if (!stop) return;
    // The dialog lays itself out, button box included, when first asked for its size.
    (void)dialog.sizeHint();
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* button = buttons->addButton(STOP_TEXT, QDialogButtonBox::ActionRole);
        button->setToolTip(QStringLiteral("停止正在运行的程序 (Ctrl+.)"));
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &dialog, stop);
    }
    auto* keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), &dialog);
    QObject::connect(keys, &QShortcut::activated, &dialog, stop);
}

}  // namespace

void show_as_written(QInputDialog& dialog) {
    // The label exists once the dialog is laid out.
    (void)dialog.sizeHint();
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

std::function<void()> open_input_dialog(QWidget* owner, const QString& title, const QString& prompt,
                                        std::function<void(std::optional<QString>)> done,
                                        std::function<void()> stop) {
    auto* dialog = new QInputDialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(prompt);
    show_as_written(*dialog);
    offer_stop(*dialog, stop);
    if (owner) new ModalShield(*dialog, owner->window());

    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, answered, done = std::move(done)](int result) {
                         if (std::exchange(*answered, true) || !done) return;
                         if (result == QDialog::Accepted) return done(dialog->textValue());
                         done(std::nullopt);
                     });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    QPointer<QInputDialog> open(dialog);
    return [open, answered] {
        *answered = true;
        if (open) open->close();
    };
}

}  // namespace vok::ui
