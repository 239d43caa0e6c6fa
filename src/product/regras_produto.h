#pragma once

#include "platform/db.h"
#include "platform/money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

struct RunState;

// What a row of PRODUTOS may hold, whoever writes it: the product record, the registers, the
// batch tabs, the imports, the flyers and the invoice postings store their rows through
// ConferenciaProdutos, so that what one window refuses no other stores.
enum RegraProduto : unsigned {
    kRegraPromocao = 1u, // a promotion switched on has a price above 0
    kRegraClienteMais =
        2u,                // the cliente+ price is above neither the sale price nor the promotion's
    kRegraTributacao = 4u, // tax situation 1 to 12; CST or CSOSN of the store's regime; CFOP digits
    kRegraImpostos = 8u,   // NCM digits; PIS, COFINS and IPI numbers not below 0
    kRegraCadastro = 16u,  // a description of at most 40 characters; a group given is registered
    kRegraCodigo = 32u,    // a code of 12 digits, not zero; DIGITO blank or its EAN-13 digit
    kRegraValores = 64u,   // no sale, cost or promotion price below 0
    kRegrasPreco = kRegraPromocao | kRegraClienteMais,
};

// The record's description box takes this many characters.
inline constexpr qsizetype kTamanhoDescricao = 40;

// The columns the rules read, as stored.
struct LinhaRegras {
    QString codigo;
    QString descricao;
    bool promocaoAtiva = false;
    std::optional<Money> precoPromocao;
    Money precoVenda;
    Money precoCompra;
    std::optional<Money> clienteMais;
    QString situacao;
    QString genero;
    QString cfop;
    QString ncm;
    QString pis;
    QString cofins;
    QString ipi;
    QString grupo;
    QString digito;
    bool grupoCadastrado = true; // read only for kRegraCadastro
};

// A tax rate cell (PIS, COFINS, IPI) as stored: "," read as ".", "0" when blank.
QString taxaImpostoGravada(const QString& celula);
// Whether an NCM as stored holds digits only; blank is no NCM.
bool ncmValido(const QString& ncm);
// Whether a tax rate as stored is a number not below 0; blank stands for 0.
bool taxaImpostoValida(const QString& taxa);

// The store's tax regime for the CST/CSOSN rule: configuration item 64 "1" is Simples Nacional.
bool simplesNacional(const RunState& s);

// The first of the `regras` the row breaks, in the product record's words; empty when none.
QString regraQuebrada(const LinhaRegras& l, bool simples, unsigned regras);

// A writer's change refused by a rule: nothing of it is stored (the transaction rolls back).
// message() names the product and the rule.
class ProdutoRecusado : public DbError {
public:
    ProdutoRecusado(const QString& codigo, const QString& descricao, const QString& regra);
    QString codigo;
    QString regra; // the rule's own message, as the product record shows it
};

// Reads, before a writer changes the products `codigos`, which rules each already breaks (an
// old store may hold such rows: they are reported at start and kept until the operator mends
// them); conferir(), after the writes and inside the same transaction, throws ProdutoRecusado
// for the first row that now breaks a rule of `regras` it did not break before, a row the writer
// inserted included. Outside the price rules a rule is told apart by its column's value: a
// column written with another bad value breaks its rule anew, however bad its neighbours
// already were. Throws DbError.
class ConferenciaProdutos {
public:
    ConferenciaProdutos(Database& db, const RunState& s, const QStringList& codigos,
                        unsigned regras);
    // The price rules alone, which do not depend on the store's regime.
    ConferenciaProdutos(Database& db, const QStringList& codigos);
    void conferir();

private:
    void ler(const std::function<void(const LinhaRegras&)>& cada) const;
    // The rules each product breaks, each by its key.
    QHash<QString, QSet<QString>> quebradas() const;
    Database& db_;
    bool simples_;
    QStringList codigos_;
    unsigned regras_;
    QHash<QString, QSet<QString>> antes_;
};

// The rows of PRODUTOS that break the price rules, for the report at start ("code description:
// rule", at most `limite`), and how many there are. Throws DbError.
struct ProdutosForaDaRegra {
    int total = 0;
    QStringList primeiros;
};
ProdutosForaDaRegra produtosForaDaRegra(Database& db, int limite);
// The warning at start that names them (at most ten), or an empty text when there are none or
// they cannot be read: an older version stored them, and only the operator mends them, in the
// product record; meanwhile the checkout load leaves out a promotion without its price.
QString avisoProdutosForaDaRegra(Database& db);

} // namespace kv
