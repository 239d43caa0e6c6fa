#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

namespace kv {

class Database;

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
// added whole, a known one receives only the columns whose position in the transport table is
// marked in `marcas` (position i, mark i). A column the main table lacks, or past its number of
// columns, is not copied. A row that cannot be applied applies nothing and throws
// ErroTransporte. Returns the number of rows read.
qint64 importarProdutos(Database& mercado, const QString& arquivo, const QList<bool>& marcas,
                        const ContagemTransporte& contagem = {});

} // namespace kv
