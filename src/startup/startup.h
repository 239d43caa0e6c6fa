#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class App;
class Database;

// The operator part of the command line: the identifier followed by exactly one more
// character, "F" for the finance window. The identifier is an operator's ID written exactly as
// the number ACESSO stores (no "+", leading zero, decimals or blanks inside; blanks around it
// are the command line's own); any other text names no operator.
struct LinhaComando {
    QString codigo;        // the command line without its last character
    std::optional<int> id; // the ID the identifier writes; nothing when it writes none
    bool financeiro = false;
};
LinhaComando lerLinhaComando(const QString& linha);

// The machine name as the per-machine tables use it: "-" and blanks removed, cut to 3 characters;
// "DEFAULT" when the name cannot be read.
QString nomeMaquina(const QString& nomeBruto);

// Items 67 to 69 rewritten by item 70: 1 turns every "HML" into "PRD", 2 every "PRD" into "HML".
void reescreverEnderecosServico(QStringList& itens);

// Line 84 of a text file (1-based), or an empty text when the file is missing or shorter.
QString linha84(const QString& caminho);

// One pass of the schema upgrade over the main database. Adds every missing column of its
// checks; `reiniciar` is set when a column that needs a new start was added. A column that cannot
// be added stops the pass with its name in `falha`.
struct ResultadoAtualizacao {
    bool reiniciar = false;
    QStringList acrescentadas; // "TABELA.COLUNA" of each column added
    QString falha;
};
ResultadoAtualizacao atualizarEsquema(Database& db);

// The three per-machine tables, copies of the table "default", made on the machine's first start.
void criarTabelasMaquina(Database& db, const QString& nomeMaquina);

// The program's entry routine: identifies the operator, loads the configuration, opens and
// upgrades the databases and says which main window to show. Every refusal is shown through the
// dialog service before it returns Encerrar.
enum class JanelaInicial { Estoque, Financeiro, Encerrar };
JanelaInicial Main(App& app, const QString& linhaComando, const QString& nomeMaquinaBruto);

} // namespace kv
