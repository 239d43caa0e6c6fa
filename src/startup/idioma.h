#pragma once

class QCoreApplication;

namespace kv {

// The store works in Brazilian Portuguese whatever the desktop's language: Qt's own dialogs
// (files, printing, calendars, button boxes) take Qt's translations and month and day names the
// pt_BR locale. Numbers the program writes never go through the locale and keep their ".".
// False when the machine lacks Qt's translations: the program still starts, those texts in
// English.
bool usarPortugues(QCoreApplication& aplicacao);

} // namespace kv
