#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

class App;
class Database;
class Paths;
class ProcessRunner;

// The stock window's housekeeping: once a day, after the operator has confirmed the machine's
// date, a copy started from drive C: cleans the price history, starts the minimum-quantity
// calculator, pads product codes, archives old customer-order items and takes the day's stock
// snapshot; on a configured day of the month the daily sales table is trimmed.

// The answers the date question (CONFDATA) leaves in `resposta_sim_nao`: the date is right
// ("SIM"), not confirmed ("NAO"), or the operator called it wrong ("&NÃO") and confirmed no date
// afterwards, or typed another date: the machine's clock is wrong.
inline constexpr int kRespostaSim = 6;
inline constexpr int kRespostaNao = 7;
inline constexpr int kRespostaDataErrada = 8;

// "DADOS\INVENT.DAD": its first line is the day of the last daily pass.
QString caminhoInventDad(const App& app);
// Writes `dia` as the first (and only) line, as dd/mm/yyyy.
bool gravarInventDad(const App& app, const QDate& dia);

// What the once-a-day test decided.
struct TesteDiario {
    bool rodar = false;     // the daily pass runs now
    bool perguntou = false; // the date question was shown during this test
};

// The once-a-day test. No INVENT.DAD: it is written and the pass runs without a question; an
// empty first line: today is written and nothing runs; today's date: nothing runs; any other
// line: `confirmarData` asks the operator (CONFDATA) and, when the date is confirmed, today is
// written and the pass runs. A copy not started from drive C: writes nothing (but an empty
// line) and asks once a day for itself: the day stays for the copy that runs the jobs.
TesteDiario testeUmaVezPorDia(App& app, const std::function<bool()>& confirmarData);

// Shows a text in the stock window's caption while a job runs.
using MostrarTitulo = std::function<void(const QString&)>;

// The daily pass, in its order; only in a copy started from drive C: (false in any other). Each
// job runs on its own: a job that fails leaves its own data as it was and the next job runs.
bool passeDiario(App& app, ProcessRunner& processos, const MostrarTitulo& titulo);

// The jobs of the pass.
// Price-history rows without a product code.
void limparHistoricoPrecos(Database& db);
// Starts "C:\TORVALE\REPOSIC.EXE" without waiting when item 59 is above 0 and the program is
// there; false when it was not started.
bool iniciarCalculadoraMinimo(App& app, ProcessRunner& processos);
// Product codes shorter than 12 characters filled with leading zeros to 12, in one transaction;
// a code whose filled form another product already has is left as it is.
void preencherCodigos(Database& db);
// Customer-order items ordered on or before `hoje` - `dias` move to the archive; archive rows
// 180 days older still are deleted; all in one transaction.
void arquivarPedidos(Database& db, const QDate& hoje, int dias);
// "C:\TORVALE\DADOS\" + MM + YY + "EST.MDB" of the month of `dia`.
QString caminhoFotoEstoque(const App& app, const QDate& dia);
QString caminhoFotoEstoque(const Paths& paths, const QDate& dia);
// The columns of PRODUTOS that a snapshot copies, in the order of its table ESTOQUE, which
// goes on with DATA_DA_COLETA and HORA_DA_COLETA.
const QStringList& colunasFoto();
// Makes ESTOQUE in the snapshot database `foto` when missing, each column of the type
// PRODUTOS of `mercado` gives it. Throws DbError.
void criarTabelaFoto(Database& mercado, Database& foto);
// Today's stock snapshot: one ESTOQUE row per product of the month's snapshot database (made
// afresh when missing). When today's rows exist the operator chooses to replace them; false when
// they were kept.
bool fotografarEstoque(App& app);

// The trim of the daily sales table runs on the day of the month that item 81 names.
bool diaDeAparar(const App& app);
// Deletes DESEMPENHO rows older than 365 days and gives the operator's "GRID_VENDIDOS"
// preference its default of 20 rows when it is not set.
void aparaDesempenho(App& app);

// Activation steps 5 and 6 of the stock window: the once-a-day test, the daily pass and the trim.
// The trim runs on its day when the date question was asked, unless the operator called the
// machine's date wrong and did not confirm it (`resposta_sim_nao` = kRespostaDataErrada).
struct ResultadoManutencao {
    bool perguntou = false;
    bool passeRodou = false;
    bool aparou = false;
};
ResultadoManutencao manutencaoDiaria(App& app, ProcessRunner& processos,
                                     const std::function<bool()>& confirmarData,
                                     const MostrarTitulo& titulo);

// Main databases above 800 MiB need compaction.
inline constexpr qint64 kLimiteBancoBytes = 800LL * 1024 * 1024;
// Space a compaction must win back to be worth the prompt: a database that is large by its data
// alone is not asked about at every activation.
inline constexpr qint64 kGanhoMinimoCompactacao = 8LL * 1024 * 1024;
// In a copy started from drive C:, when MERCADO.mdb is larger than the limit and (when it is
// open in app.mercado()) a compaction would win back at least kGanhoMinimoCompactacao, leaves
// the empty marker "DADOS\CompacNecessaria.txt" and returns true. A store on the server has no
// file to compact: the server reclaims its space by itself.
bool verificarTamanhoBanco(App& app);

// "&Sim" of the compaction prompt: the main database compacted here and now
// (Database::compactar), the marker removed. The message says what was
// won, or why it could not be done and what to do.
struct ResultadoCompactacao {
    bool feita = false;
    QString mensagem;
};
ResultadoCompactacao compactarBanco(App& app);

// The command the store may configure for this machine, in "C:\TVL\KAVRON.INI", section
// [SISTEMA]: DESLIGAR switches the machine off. Empty by default: the program then never switches
// off a machine, it tells the operator.
QString caminhoIniSistema(const App& app);
QString comandoDesligar(const App& app);
// Runs a configured command (program and arguments, quoted as a shell would) without waiting.
bool executarComando(ProcessRunner& processos, const QString& comando);
// Starts the calculator of the windows' "&Calc." buttons: the command of the key CALCULADORA in
// that section, the desktop's calculator when it is not set; a message under `titulo` when it
// cannot be started.
void abrirCalculadora(App& app, ProcessRunner& processos, const QString& titulo);

// The power-off note: when "C:\TVL\OFF.TXT" marks this machine to be switched off, the seconds
// since midnight of the stock window's load go into "C:\TVL\HH.TXT"; true when noted.
bool anotarDesligamento(App& app);
// True once, at the first activation more than ten minutes after the note, while the machine is
// still marked: the note is then removed, so that a note left behind never repeats the action.
bool horaDeDesligar(App& app);

} // namespace kv
