// SPDX-License-Identifier: GPL-2.0-or-later
#include "CommandGuard.h"

#include "rom/Errors.h"

#include <QMessageBox>

namespace {
ErrorBoxHandler& Handler()
{
    // A function-local static, so the default box exists from the first call, and a handler set
    // later stays in force for every later command.
    static ErrorBoxHandler handler = [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QStringLiteral("Error"), message);
    };
    return handler;
}
} // namespace

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler)
{
    // The previous handler is handed back so that a test can restore it afterwards.
    ErrorBoxHandler previous = Handler();
    Handler() = std::move(handler);
    return previous;
}

bool RunGuarded(QWidget* parent, const std::function<void()>& command)
{
    // Only the three handlers below catch; an exception that matches none of them leaves
    // RunGuarded uncaught.
    try {
        command();
        return true;
    } catch (const EVarkoError& e) {
        Handler()(parent, e.Message());
    } catch (const EInOutError& e) {
        Handler()(parent, e.Message());
    } catch (const std::exception& e) {
        Handler()(parent, QString::fromUtf8(e.what()));
    }
    return false;
}
