#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kv {

class Database;
struct RunState;

// The empty transport database a new transport file is copied from, when the store has one,
// and the marks of the import's columns, one line per column of PRODUTOS in table order.
inline constexpr char kModeloTransporte[] = "DADOS\\TRANSP2.MDB";
inline constexpr char kMarcasTransporte[] = "DADOS\\TRANSP.PAD";

// Called after each row is written: the rows still to come and the number of rows less one.
using ContagemTransporte = std::function<void(qint64 restantes, qint64 totalMenosUm)>;

// A transport that applied nothing. `linha` is the row of the transport table (1 = the first in
// table order) and `codigo` its product, when the failure lies in one row.
class ErroTransporte : public std::runtime_error {
public:
    ErroTransporte(QString arquivo, QString descricao, qint64 linha = 0, QString codigo = {});
    QString arquivo;
    QString descricao;
    qint64 linha = 0;
    QString codigo;
    // The text the window shows: the engine's description, the file and the row.
    QString mensagem() const;
};

// Writes every product of the main database into the transport file `arquivo`, in code order,
// replacing the products it held, in one transaction on that file. A missing file is copied
// from `modelo` when that exists, else made with the product schema. Each column of the
// transport table receives the main column of the same name. Returns the number of products;
// with none the file's products are left as they were. Throws ErroTransporte.
qint64 exportarProdutos(Database& mercado, const QString& arquivo, const QString& modelo,
                        const ContagemTransporte& contagem = {});

// Reads the transport file `arquivo` through a temporary copy (the file itself is never
// written) and applies it to the main database in one transaction: a product not yet there is
// added whole, a known one receives only the columns named in `marcadas` (any letter case),
// wherever the transport table holds them. A column the main table lacks is not copied. Every
// row written must keep the product rules (regras_produto.h) that the other writers keep. A row
// that cannot be applied, or that breaks a rule, applies nothing and throws ErroTransporte
// naming it and the rule. Returns the number of rows read.
qint64 importarProdutos(Database& mercado, const RunState& s, const QString& arquivo,
                        const QStringList& marcadas, const ContagemTransporte& contagem = {});

} // namespace kv
