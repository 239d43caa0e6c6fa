#pragma once

#include "platform/dialogs.h"
#include "platform/money.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kv {

class Database;
class Paths;
class LoteArquivos;

// The price-check terminals on the sales floor. Each kind has its set-up file,
// "C:\TORVALE\DADOS\TERMCONS_GERTEC.TXT" or "TERMCONS_SWEDA.TXT" (line 1: 1 switches the file on;
// line 2: the file's full name), and its own line.
enum class TerminalConsulta { Sweda, Gertec };

// Code, "|", description in 20 (each "|" of it written "/"), "|", price as "1234,50", eleven "|".
QByteArray linha_terminal_gertec(const QString& codigo, const QString& descricao, Money preco);
// 45 characters: code in 13, description in 20, price in cents with leading zeros in 12.
QByteArray linha_terminal_sweda(const QString& codigo, const QString& descricao, Money preco);

// Writes the kind's file from ARQUIVOPDV2 in code order into the batch, to be put in place with
// the load's other files. Returns the message that stops it (set-up file missing, or the folder
// of its file missing), nothing when it is written or switched off; the caller decides whether
// the message is shown. Throws FalhaArquivo or DbError when the file cannot be written.
std::optional<Dialogs::Message> gerar_arquivo_terminal(const Paths& paths, Database& mercado,
                                                       TerminalConsulta tipo, LoteArquivos& lote);

} // namespace kv
