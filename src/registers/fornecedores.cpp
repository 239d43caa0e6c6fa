#include "registers/fornecedores.h"

#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <QStringList>

namespace kv {

namespace {

const QString kColunasFornecedores = QStringLiteral(
    "CODIGO, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, CEP, UF, TELEFONE, FAX, CONTATO, IE, "
    "CGC, STATUS, OBS, NUMERO, COMPLEMENTO, EMAIL");

QString textoDaColuna(const QSqlQuery& q, int coluna) {
    return q.value(coluna).isNull() ? QString() : q.value(coluna).toString();
}

Fornecedor lerLinhaFornecedor(const QSqlQuery& q) {
    Fornecedor f;
    f.codigo = q.value(0).toLongLong();
    for (int posicao = 1; posicao <= 14; ++posicao)
        *campoNaPosicao(f, posicao) = textoDaColuna(q, posicao);
    f.numero = textoDaColuna(q, 15);
    f.complemento = textoDaColuna(q, 16);
    f.email = textoDaColuna(q, 17);
    return f;
}

// STATUS as read back into a text: NULL for an empty one, else its number.
QVariant valorStatus(const QString& status) {
    const QString t = status.trimmed();
    if (t.isEmpty()) return QVariant(QMetaType(QMetaType::LongLong));
    return QVariant(static_cast<qlonglong>(t.toDouble()));
}

// The text columns a save may write, and which saves write them.
struct ColunaTextoFornecedor {
    const char* nome;
    QString Fornecedor::*campo;
    bool posicional; // among the columns 1 to 14
    bool geral;      // edited in the general listing's grid
    bool entra(ColunasFornecedor colunas) const {
        switch (colunas) {
        case ColunasFornecedor::Cadastro:
            return true;
        case ColunasFornecedor::Posicionais:
            return posicional;
        case ColunasFornecedor::Geral:
            return geral;
        }
        return false;
    }
};
const ColunaTextoFornecedor kTextosFornecedor[] = {
    {"RAZAOSOC", &Fornecedor::razaosoc, true, true},
    {"FANTASIA", &Fornecedor::fantasia, true, true},
    {"ENDERECO", &Fornecedor::endereco, true, false},
    {"BAIRRO", &Fornecedor::bairro, true, false},
    {"CIDADE", &Fornecedor::cidade, true, false},
    {"CEP", &Fornecedor::cep, true, false},
    {"UF", &Fornecedor::uf, true, false},
    {"TELEFONE", &Fornecedor::telefone, true, true},
    {"FAX", &Fornecedor::fax, true, false},
    {"CONTATO", &Fornecedor::contato, true, false},
    {"IE", &Fornecedor::ie, true, false},
    {"CGC", &Fornecedor::cgc, true, true},
    {"OBS", &Fornecedor::obs, true, false},
    {"NUMERO", &Fornecedor::numero, false, false},
    {"COMPLEMENTO", &Fornecedor::complemento, false, false},
    {"EMAIL", &Fornecedor::email, false, false},
};

bool mesmoStatus(const QString& a, const QString& b) {
    const QVariant va = valorStatus(a);
    const QVariant vb = valorStatus(b);
    return va.isNull() == vb.isNull() && (va.isNull() || va.toLongLong() == vb.toLongLong());
}

// The WHERE terms that the row still holds what was read, with their values.
struct CondicoesLidas {
    QStringList sql;
    QVariantList valores;
    // A NULL was read as an empty text; a null QString would bind NULL, which equals nothing.
    void texto(const char* coluna, const QString& lido) {
        sql << QStringLiteral("COALESCE(%1, '') = ?").arg(QLatin1String(coluna));
        valores << (lido.isNull() ? QStringLiteral("") : lido);
    }
    void status(const QString& lido) {
        const QVariant v = valorStatus(lido);
        if (v.isNull()) {
            sql << QStringLiteral("STATUS IS NULL");
            return;
        }
        sql << QStringLiteral("STATUS = ?");
        valores << v;
    }
};

bool fornecedorExiste(Database& db, qint64 codigo) {
    return db.scalar(QStringLiteral("SELECT 1 FROM FORNECEDORES WHERE CODIGO = ?"), {codigo})
        .isValid();
}

} // namespace

QString* campoNaPosicao(Fornecedor& f, int posicao) {
    QString* const campos[] = {nullptr,    &f.razaosoc, &f.fantasia, &f.endereco, &f.bairro,
                               &f.cidade,  &f.cep,      &f.uf,       &f.telefone, &f.fax,
                               &f.contato, &f.ie,       &f.cgc,      &f.status,   &f.obs};
    return posicao >= 0 && posicao < 15 ? campos[posicao] : nullptr;
}

QString semSeparadoresCnpj(const QString& texto) {
    QString limpo = texto;
    for (QChar ch : {u'.', u',', u'/', u' ', u'-'})
        limpo.remove(ch);
    return limpo;
}

QString mascaraCnpj(const QString& texto) {
    const QString mascara = QStringLiteral("@@.@@@.@@@/@@@@-@@");
    const QString digitos = semSeparadoresCnpj(texto).right(14);
    QString saida = mascara;
    // Filled from the right, as the place holders of a text format are.
    qsizetype fonte = digitos.size() - 1;
    for (qsizetype i = saida.size() - 1; i >= 0; --i) {
        if (saida.at(i) != QLatin1Char('@')) continue;
        saida[i] = fonte >= 0 ? digitos.at(fonte--) : QLatin1Char(' ');
    }
    return saida;
}

QString mascaraCnpjCpf(const QString& texto) {
    const QString digitos = semSeparadoresCnpj(texto);
    if (digitos.size() != 11) return mascaraCnpj(texto);
    return digitos.mid(0, 3) + QLatin1Char('.') + digitos.mid(3, 3) + QLatin1Char('.') +
           digitos.mid(6, 3) + QLatin1Char('-') + digitos.mid(9, 2);
}

bool cnpjCpfValido(const QString& texto) {
    for (const QChar c : texto)
        if ((c < u'0' || c > u'9') && !QStringLiteral(".,/ -").contains(c)) return false;
    const QString d = semSeparadoresCnpj(texto);
    if (d.isEmpty() || d.count(d.front()) == d.size()) return false;
    const QStringView v(d);
    if (d.size() == 11)
        return digitoModulo11(v.first(9), 11) == v.sliced(9, 1) &&
               digitoModulo11(v.first(10), 11) == v.sliced(10, 1);
    if (d.size() == 14)
        return digitoModulo11(v.first(12)) == v.sliced(12, 1) &&
               digitoModulo11(v.first(13)) == v.sliced(13, 1);
    return false;
}

qint64 proximoCodigoFornecedor(Database& db) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM FORNECEDORES"))
        .toLongLong();
}

std::optional<Fornecedor> lerFornecedor(Database& db, qint64 codigo) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT %1 FROM FORNECEDORES WHERE CODIGO = ?").arg(kColunasFornecedores),
        {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    return lerLinhaFornecedor(q);
}

QString cgcSemSeparadoresSql(const QString& coluna) {
    return QStringLiteral("REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(%1, '.', ''), ',', ''), "
                          "'/', ''), ' ', ''), '-', '')")
        .arg(coluna);
}

std::optional<qint64> fornecedorDoCnpj(Database& db, const QString& cgc) {
    const QString limpo = semSeparadoresCnpj(cgc);
    if (limpo.isEmpty()) return std::nullopt;
    const QVariant codigo = db.scalar(
        QStringLiteral("SELECT CODIGO FROM FORNECEDORES WHERE %1 = ? ORDER BY CODIGO LIMIT 1")
            .arg(cgcSemSeparadoresSql()),
        {limpo});
    if (!codigo.isValid()) return std::nullopt;
    return codigo.toLongLong();
}

std::optional<RecusaFornecedor> recusaAlteracaoFornecedor(Database& db, const Fornecedor& lido,
                                                          const Fornecedor& novo) {
    if (const QString cgc = semSeparadoresCnpj(novo.cgc); cgc != semSeparadoresCnpj(lido.cgc)) {
        // A stored CNPJ/CPF emptied: the register could no longer save the supplier.
        if (cgc.isEmpty()) {
            return RecusaFornecedor{QStringLiteral("Preencha o CNPJ/CPF"), 12};
        } else if (!cnpjCpfValido(novo.cgc.trimmed())) {
            return RecusaFornecedor{QString::fromUtf8(kCnpjCpfInvalido), 12};
        } else if (db.scalar(
                         QStringLiteral("SELECT 1 FROM FORNECEDORES WHERE %1 = ? AND CODIGO <> ?")
                             .arg(cgcSemSeparadoresSql()),
                         {cgc, novo.codigo})
                       .isValid()) {
            return RecusaFornecedor{QString::fromUtf8(kFornecedorJaCadastrado), 12};
        }
    }
    const auto esvaziado = [](const QString& antes, const QString& depois) {
        return depois.trimmed().isEmpty() && !antes.trimmed().isEmpty();
    };
    if (esvaziado(lido.razaosoc, novo.razaosoc))
        return RecusaFornecedor{QStringLiteral("Preencha a Razão Social"), 1};
    if (esvaziado(lido.fantasia, novo.fantasia))
        return RecusaFornecedor{QStringLiteral("Preencha a Fantasia"), 2};
    return std::nullopt;
}

QVariant statusGravado(const QString& status) {
    const QString t = status.trimmed();
    if (t.isEmpty()) return QVariant(QMetaType(QMetaType::LongLong));
    const NumeroDigitado dias =
        lerNumeroDigitado(t, {QStringLiteral("Dias p/entrega"), TipoNumero::Contagem, false, true});
    if (!dias.ok()) throw DbError(dias.erro);
    if (dias.valor == 0) throw DbError(QStringLiteral("Status deverá ser numérico."));
    return QVariant(static_cast<qlonglong>(dias.inteiro()));
}

qint64 gravarFornecedor(Database& db, const Fornecedor& f, bool razaoUnica) {
    // The code, the CNPJ and the legal name are read under the transaction's write lock; CODIGO
    // and the CNPJ's digits are unique besides.
    Transaction t(db);
    if (fornecedorDoCnpj(db, f.cgc)) return 0;
    if (razaoUnica && razaoSocialCadastrada(db, f.razaosoc)) return 0;
    const qint64 codigo = proximoCodigoFornecedor(db);
    db.exec(QStringLiteral("INSERT INTO FORNECEDORES (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(kColunasFornecedores),
            {codigo, f.razaosoc, f.fantasia, f.endereco, f.bairro, f.cidade, f.cep, f.uf,
             f.telefone, f.fax, f.contato, f.ie, f.cgc, statusGravado(f.status), f.obs, f.numero,
             f.complemento, f.email});
    t.commit();
    return codigo;
}

GravacaoFornecedor alterarFornecedor(Database& db, const Fornecedor& lido, const Fornecedor& novo,
                                     ColunasFornecedor colunas, RecusaFornecedor* recusa) {
    QStringList atribuicoes;
    QVariantList valores;
    CondicoesLidas condicoes;
    for (const ColunaTextoFornecedor& c : kTextosFornecedor) {
        if (!c.entra(colunas)) continue;
        const QString& antes = lido.*c.campo;
        const QString& depois = novo.*c.campo;
        if (antes == depois) continue;
        atribuicoes << QLatin1String(c.nome) + QStringLiteral(" = ?");
        valores << depois;
        condicoes.texto(c.nome, antes);
    }
    if (colunas == ColunasFornecedor::Posicionais && !mesmoStatus(lido.status, novo.status)) {
        atribuicoes << QStringLiteral("STATUS = ?");
        valores << statusGravado(novo.status);
        condicoes.status(lido.status);
    }
    if (atribuicoes.isEmpty())
        return fornecedorExiste(db, novo.codigo) ? GravacaoFornecedor::Gravada
                                                 : GravacaoFornecedor::Excluido;
    // The rules and the change they guard share one transaction: no other machine stores the
    // same CNPJ between the two.
    Transaction t(db);
    if (auto r = recusaAlteracaoFornecedor(db, lido, novo)) {
        if (recusa) *recusa = *r;
        return GravacaoFornecedor::Recusada;
    }
    valores << novo.codigo;
    valores << condicoes.valores;
    if (db.execCount(QStringLiteral("UPDATE FORNECEDORES SET %1 WHERE CODIGO = ? AND %2")
                         .arg(atribuicoes.join(QStringLiteral(", ")),
                              condicoes.sql.join(QStringLiteral(" AND "))),
                     valores) > 0) {
        t.commit();
        return GravacaoFornecedor::Gravada;
    }
    return fornecedorExiste(db, novo.codigo) ? GravacaoFornecedor::Alterado
                                             : GravacaoFornecedor::Excluido;
}

GravacaoFornecedor excluirFornecedor(Database& db, const Fornecedor& lido, bool comVinculos) {
    // The deletion was decided on the supplier as shown: every column is compared.
    CondicoesLidas condicoes;
    for (const ColunaTextoFornecedor& c : kTextosFornecedor)
        condicoes.texto(c.nome, lido.*c.campo);
    condicoes.status(lido.status);
    Transaction t(db);
    QVariantList valores{lido.codigo};
    valores << condicoes.valores;
    if (db.execCount(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = ? AND %1")
                         .arg(condicoes.sql.join(QStringLiteral(" AND "))),
                     valores) == 0)
        // Links of a supplier that is not there, or not as read, are left alone.
        return fornecedorExiste(db, lido.codigo) ? GravacaoFornecedor::Alterado
                                                 : GravacaoFornecedor::Excluido;
    if (comVinculos)
        db.exec(QStringLiteral("DELETE FROM DFORNEC WHERE FORNECEDOR = ?"), {lido.codigo});
    t.commit();
    return GravacaoFornecedor::Gravada;
}

bool razaoSocialCadastrada(Database& db, const QString& razaosoc) {
    QVariantList valores;
    return db
        .scalar(QStringLiteral("SELECT 1 FROM FORNECEDORES WHERE ") +
                    condicaoIgual(QStringLiteral("RAZAOSOC"), razaosoc.trimmed(), valores),
                valores)
        .isValid();
}

std::vector<Fornecedor> pesquisarFornecedores(Database& db, CampoPesquisaFornecedor campo,
                                              const QString& texto) {
    QSqlQuery q;
    if (campo == CampoPesquisaFornecedor::Cnpj) {
        // The quick register and the listing store the mask, this register the digits.
        q = db.query(QStringLiteral("SELECT %1 FROM FORNECEDORES WHERE %2 = ? ORDER BY CODIGO")
                         .arg(kColunasFornecedores, cgcSemSeparadoresSql()),
                     {semSeparadoresCnpj(texto)});
    } else {
        const QString coluna = campo == CampoPesquisaFornecedor::Razao ? QStringLiteral("RAZAOSOC")
                                                                       : QStringLiteral("FANTASIA");
        QVariantList valores;
        const QString condicao = condicaoTexto(coluna, texto.trimmed(), false, valores);
        q = db.query(QStringLiteral("SELECT %1 FROM FORNECEDORES WHERE %2 ORDER BY %3, CODIGO")
                         .arg(kColunasFornecedores, condicao, ordemTexto(coluna)),
                     valores);
    }
    std::vector<Fornecedor> linhas;
    while (proximaLinha(q))
        linhas.push_back(lerLinhaFornecedor(q));
    return linhas;
}

std::vector<CompraFornecedor> ultimasCompras(Database& db, const QString& cgc, int limite) {
    // Invoices without a CNPJ are nobody's.
    const QString limpo = semSeparadoresCnpj(cgc);
    if (limpo.isEmpty()) return {};
    // NFISCAL repeats the invoice's header on each of its items: one line per invoice.
    QSqlQuery q =
        db.query(QStringLiteral("SELECT DEMISSA, NNOTA, VALTOTAL FROM NFISCAL WHERE %1 = ? "
                                "GROUP BY DEMISSA, NNOTA, VALTOTAL "
                                "ORDER BY DEMISSA DESC, NNOTA DESC, VALTOTAL DESC LIMIT ?")
                     .arg(cgcSemSeparadoresSql(QStringLiteral("CGCFORNECEDOR"))),
                 {limpo, limite});
    std::vector<CompraFornecedor> compras;
    while (proximaLinha(q))
        compras.push_back({QDate::fromString(q.value(0).toString().left(10), Qt::ISODate),
                           q.value(1).toString(), Money::fromDb(q.value(2))});
    return compras;
}

} // namespace kv
