// The guard of ui/form/guard.h for Qt: the sender is the control's object.
// Signals reach the window's handlers through ConnectGuarded.
#pragma once

#include <QMetaObject>
#include <QObject>

#include "ui/form/guard.h"

namespace quelvan::ui {

using Guard = form::Guard<QObject*>;
using ErrorReport = Guard::Report;

// Connects `signal` of `sender` to the parameterless member `handler` of
// `receiver` through the guard. Arguments of the signal are dropped.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)()) {
  return QObject::connect(sender, signal, receiver, [sender, receiver, handler] {
    Guard::Run(sender, [receiver, handler] { (receiver->*handler)(); });
  });
}

}  // namespace quelvan::ui
