import QtQuick 2.15
import ServerStateModel 1.0

// The quote server's state, made only when the ServerStateModel type is
// registered (the state bar shows "断开" otherwise).
ServerStateModel {
}
