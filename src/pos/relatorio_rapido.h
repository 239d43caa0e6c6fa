#pragma once

// The quick report of the checkouts' day (FASTREL) free of widgets: its checkout marks, its
// settings file and the exchange with the communication program VBDCOM3, which reads a
// checkout's day when asked through files. The stand-in of that program writes its answers with
// the same functions the window reads them with.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Database;
class Paths;

inline constexpr int kMaquinasRelatorioRapido = 50;

// The command that asks for a checkout's day.
inline constexpr char kComandoLeituraDia[] = "39";

// The drive of the suite's installation, record 3 of "C:\TVL\CONFIG.QRV" (records of 10
// characters), as a drive root ("D:\"); nothing when the file is missing or too short.
std::optional<QString> lerRaizInstalacao(const Paths& paths);

// The checkouts' marks in SEQUENCIA order (1 to 50), the 50 rows made unmarked when the table has
// none. Throws DbError.
QList<bool> lerMarcasMaquinas(Database& db);
// Stores one checkout's mark; throws DbError, also when its row is missing.
void gravarMarcaMaquina(Database& db, int maquina, bool marcada);
// The checkout's name in the list.
QString legendaMaquina(int maquina);

// Where the exchange happens on the installation drive `raiz` ("D:\"): the command
// "TORVALE\DADOS\Y6000.CMD", the status "TORVALE\DADOS\Y6000.STS" and the answer
// "TORVALE\DADOS\FLASH.WRK", and the program "TORVALE\VBDCOM3", started in that data folder.
struct TrocaVbdcom {
    QString pasta;
    QString comando;
    QString status;
    QString resposta;
    QString programa;
};
TrocaVbdcom trocaVbdcom(const Paths& paths, const QString& raiz);

// The command file's lines: "39" and the parameter line, the checkout in three digits and the
// day as ddmmyyyy joined by ";".
QStringList comandoLeitura(int maquina, const QDate& dia);
// The checkout and day of a command file's lines; nothing when they are not a day's reading.
struct PedidoLeitura {
    int maquina = 0;
    QDate dia;
};
std::optional<PedidoLeitura> lerComandoLeitura(const QStringList& linhas);

// The status file's lines once the answer is whole: the command, then the state ending in "1".
QStringList statusConcluido();
// The second line of the status file ends in "1".
bool leituraConcluida(const QStringList& status);

// One sale of the checkout's day, one line of the answer: coupon, hour, items and total joined by
// ";", the total written "0.00".
struct VendaRapida {
    int cupom = 0;
    QString hora;
    int itens = 0;
    Money total;
};
QString linhaResposta(const VendaRapida& v);
// The answer's lines; nothing, with the faulty line in *erro, when one is not a sale.
std::optional<QList<VendaRapida>> lerResposta(const QStringList& linhas, QString* erro);

// A checkout's line in the totals: its customers (sales), items and total.
struct TotalMaquina {
    int maquina = 0;
    int clientes = 0;
    int itens = 0;
    Money total;
};
TotalMaquina totalMaquina(int maquina, const QList<VendaRapida>& vendas);

} // namespace kv
