#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class Database;
class Paths;

// The look-ups made at the price-check terminals (`SALAO`), read from the month's
// "DADOS\PMMYYYY.mdb" (a local file the terminals write; this program only reads it).

// The product list: "(todos)" first, then the description in 35 characters followed by the
// code, one line per product, sorted.
inline const QString kTodosProdutos = QStringLiteral("(todos)");
QStringList linhasProdutosSalao(Database& mercado);
// The code of a product line (the text from position 36, trimmed).
QString codigoDaLinhaSalao(const QString& linha);

// A typed hour completed as the window does ("7" -> "07:00", "07" -> "07:00", "07:" ->
// "07:00", "07:3" -> "07:30"; empty -> `vazia`) and as the time the search compares,
// "HH:MM:SS". Nothing when the completed text is no hour.
std::optional<QString> horaPesquisaSalao(const QString& digitada, const QString& vazia);

struct FiltroSalao {
    enum class Tipo { NaoEncontrados = 0, Existentes = 1, Todos = 2 }; // `Option1(n)`
    QDate de, ate;
    QString horaDe, horaAte; // as typed
    Tipo tipo = Tipo::Todos;
    QString produto; // a 12-digit code; empty for every product
};

// The listing's statement over PESQUISA with its bound values, in code order. Nothing when an
// hour is no hour.
struct ConsultaSalao {
    QString sql;
    QVariantList valores;
};
std::optional<ConsultaSalao> consultaSalao(const FiltroSalao& filtro);

struct ResultadoSalao {
    enum class Situacao {
        Listado,
        MesesDiferentes, // the days lie in different months
        SemPesquisa,     // no look-up file for the month, or no look-up found
        Erro,            // an hour that is none, or a file that cannot be read (`erro`)
    };
    Situacao situacao = Situacao::Listado;
    QString erro;
    // Code, check digit, description, day "DD/MM/YYYY", hour "HH:MM:SS" and the empty
    // "Terminal", in code order.
    std::vector<QStringList> linhas;
};

ResultadoSalao consultarSalao(const Paths& paths, const FiltroSalao& filtro);

} // namespace kv
