#include "labels/layouts_termica.h"

#include "platform/db.h"
#include "platform/numero_digitado.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <span>

namespace kv {

namespace {

// Fields 2, 6, 7, 11 and 12 of the TSC layout are not read by its labels: the stream fixes the
// font and the horizontal magnification.
const QStringList kColunasTsc = {
    QStringLiteral("PORTA"),
    QStringLiteral("PRIMEIRA_LINHA"),
    QStringLiteral("RESERVA_2"),
    QStringLiteral("PRIMEIRA_X"),
    QStringLiteral("PRIMEIRA_Y"),
    QStringLiteral("PRIMEIRA_ALTURA"),
    QStringLiteral("RESERVA_6"),
    QStringLiteral("RESERVA_7"),
    QStringLiteral("DESCRICAO_X"),
    QStringLiteral("DESCRICAO_Y"),
    QStringLiteral("DESCRICAO_ALTURA"),
    QStringLiteral("RESERVA_11"),
    QStringLiteral("RESERVA_12"),
    QStringLiteral("PRECO_X"),
    QStringLiteral("PRECO_Y"),
    QStringLiteral("PRECO_ALTURA"),
    QStringLiteral("BARRAS_X"),
    QStringLiteral("BARRAS_Y"),
    QStringLiteral("BARRAS_ALTURA"),
    QStringLiteral("orientacao"),
};

// A Datamax text record takes a font, a width and a height multiplier, then row and column.
const QStringList kColunasDatamax = {
    QStringLiteral("PORTA"),
    QStringLiteral("PRIMEIRA_LINHA"),
    QStringLiteral("PRIMEIRA_FONTE"),
    QStringLiteral("PRIMEIRA_LARGURA"),
    QStringLiteral("PRIMEIRA_ALTURA"),
    QStringLiteral("PRIMEIRA_Y"),
    QStringLiteral("PRIMEIRA_X"),
    QStringLiteral("DESCRICAO_FONTE"),
    QStringLiteral("DESCRICAO_LARGURA"),
    QStringLiteral("DESCRICAO_ALTURA"),
    QStringLiteral("DESCRICAO_Y"),
    QStringLiteral("DESCRICAO_X"),
    QStringLiteral("PRECO_FONTE"),
    QStringLiteral("PRECO_LARGURA"),
    QStringLiteral("PRECO_ALTURA"),
    QStringLiteral("PRECO_Y"),
    QStringLiteral("PRECO_X"),
    QStringLiteral("BARRAS_Y"),
    QStringLiteral("BARRAS_X"),
    QStringLiteral("orientacao"),
};

// Field 19; the key column after it only tells which row is the first.
constexpr int kOrientacao = kCamposTextoTermica + 1;

QString listaColunas(TabelaTermica tabela) {
    return colunasTermica(tabela).join(QStringLiteral(", "));
}

} // namespace

QString tabelaTermica(TabelaTermica tabela, CopiaTermica copia) {
    const QString nome =
        tabela == TabelaTermica::TSC ? QStringLiteral("TERMICA1") : QStringLiteral("TERMICA2");
    return copia == CopiaTermica::Padrao ? nome + QStringLiteral("_PADRAO") : nome;
}

QStringList colunasTermica(TabelaTermica tabela) {
    return tabela == TabelaTermica::TSC ? kColunasTsc : kColunasDatamax;
}

QStringList nomesCamposTermica(TabelaTermica tabela) {
    return colunasTermica(tabela).mid(1);
}

QStringList portasTermica(TabelaTermica tabela) {
    if (tabela == TabelaTermica::TSC)
        return {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("COM1"),
                QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
    return {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
            QStringLiteral("COM4"), QStringLiteral("LPT1"), QStringLiteral("LPT2")};
}

LayoutTermica layoutDeFabrica(TabelaTermica tabela) {
    LayoutTermica l;
    if (tabela == TabelaTermica::TSC) {
        // Dots of a 203 dpi printer on a 760 x 240 dot label; heights in points of ROMAN.TTF.
        l.campos = QStringList{
            {},
            {},
            QStringLiteral("20"),
            QStringLiteral("10"),
            QStringLiteral("10"), // first line
            {},
            {},
            QStringLiteral("20"),
            QStringLiteral("45"),
            QStringLiteral("12"), // description
            {},
            {},
            QStringLiteral("20"),
            QStringLiteral("110"),
            QStringLiteral("28"), // price
            QStringLiteral("530"),
            QStringLiteral("100"),
            QStringLiteral("90"), // barcode
        };
    } else {
        // Font, width and height multipliers, then row (from the bottom) and column. The record
        // puts "04000" before the row's three digits, which the printer reads as "040", then a
        // row of "00" and the first two digits, then a column starting with the last digit: rows
        // end in 0 (750 is 0.75 in) and columns are hundredths of an inch.
        l.campos = QStringList{
            {},
            QStringLiteral("2"),
            QStringLiteral("1"),
            QStringLiteral("1"), // first line
            QStringLiteral("950"),
            QStringLiteral("20"),
            QStringLiteral("2"),
            QStringLiteral("1"),
            QStringLiteral("1"), // description
            QStringLiteral("750"),
            QStringLiteral("20"),
            QStringLiteral("4"),
            QStringLiteral("1"),
            QStringLiteral("2"), // price
            QStringLiteral("150"),
            QStringLiteral("20"),
            QStringLiteral("100"),
            QStringLiteral("240"), // barcode
        };
    }
    return l;
}

LayoutTermica lerLayout(Database& db, TabelaTermica tabela, CopiaTermica copia) {
    LayoutTermica l;
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID LIMIT 1")
                               .arg(listaColunas(tabela), tabelaTermica(tabela, copia)));
    const bool temLinha = proximaLinha(q);
    if (temLinha) {
        l.porta = q.value(0).toInt();
        l.orientacao = q.value(kOrientacao).toInt();
    }
    for (int n = 1; n <= kCamposTextoTermica; ++n)
        l.campos << (temLinha ? q.value(n).toString() : QString());
    return l;
}

void gravarLayout(Database& db, TabelaTermica tabela, const LayoutTermica& layout,
                  CopiaTermica copia) {
    QVariantList valores{layout.porta};
    // An empty field is stored empty (null), as a field nobody filled.
    for (int n = 1; n <= kCamposTextoTermica; ++n)
        valores << (layout.campo(n).isEmpty() ? QVariant() : QVariant(layout.campo(n)));
    valores << (layout.orientacao != 0 ? 1 : 0);
    const QString nome = tabelaTermica(tabela, copia);
    const QStringList colunas = colunasTermica(tabela);

    Transaction t(db);
    const QVariant id =
        db.scalar(QStringLiteral("SELECT ID FROM %1 ORDER BY ID LIMIT 1").arg(nome));
    if (id.isValid()) {
        QStringList atribuicoes;
        for (const QString& c : colunas)
            atribuicoes << c + QStringLiteral(" = ?");
        valores << id;
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                    .arg(nome, atribuicoes.join(QStringLiteral(", "))),
                valores);
    } else {
        QStringList marcas;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(nome, listaColunas(tabela), marcas.join(QStringLiteral(", "))),
                valores);
    }
    t.commit();
}

bool regravarLayout(Database& db, TabelaTermica tabela, const LayoutTermica& lido,
                    const LayoutTermica& layout) {
    Transaction t(db);
    if (lerLayout(db, tabela) != lido) return false;
    // A layout saved as it was read stays as stored.
    if (layout == lido) return true;
    const QString nome = tabelaTermica(tabela, CopiaTermica::EmUso);
    const QVariant id =
        db.scalar(QStringLiteral("SELECT ID FROM %1 ORDER BY ID LIMIT 1").arg(nome));
    if (!id.isValid()) {
        gravarLayout(db, tabela, layout);
        t.commit();
        return true;
    }
    // Only the fields the operator changed are written: the others keep what is stored, an empty
    // text included, which the read shows as an empty field like a null one.
    const QStringList colunas = colunasTermica(tabela);
    QStringList atribuicoes;
    QVariantList valores;
    if (layout.porta != lido.porta) {
        atribuicoes << colunas.at(0) + QStringLiteral(" = ?");
        valores << layout.porta;
    }
    for (int n = 1; n <= kCamposTextoTermica; ++n) {
        if (layout.campo(n) == lido.campo(n)) continue;
        atribuicoes << colunas.at(n) + QStringLiteral(" = ?");
        valores << (layout.campo(n).isEmpty() ? QVariant() : QVariant(layout.campo(n)));
    }
    if (layout.orientacao != lido.orientacao) {
        atribuicoes << colunas.at(kOrientacao) + QStringLiteral(" = ?");
        valores << (layout.orientacao != 0 ? 1 : 0);
    }
    valores << id;
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                .arg(nome, atribuicoes.join(QStringLiteral(", "))),
            valores);
    t.commit();
    return true;
}

bool descricaoDatamaxValida(const LayoutTermica& layout) {
    bool numero = false;
    const int linha = layout.campo(10).trimmed().toInt(&numero);
    return numero && linha >= kLinhaMinimaDescricaoDatamax;
}

QString conferirNumerosLayout(TabelaTermica tabela, LayoutTermica& layout,
                              const LayoutTermica* lido) {
    // TSC: the three numbers of each text line and the barcode's; Datamax: the positions, whole
    // numbers the printer takes in three digits, and the font and multipliers of each text
    // record, one character each. The other fields are texts sent as stored.
    static const int kTsc[] = {3, 4, 5, 8, 9, 10, 13, 14, 15, 16, 17, 18};
    static const int kDatamax[] = {5, 6, 10, 11, 15, 16, 17, 18};
    static const int kCaracteresDatamax[] = {2, 3, 4, 7, 8, 9, 12, 13, 14};
    const bool tsc = tabela == TabelaTermica::TSC;
    const std::span<const int> numeros = tsc ? std::span<const int>(kTsc) : kDatamax;
    const std::span<const int> caracteres =
        tsc ? std::span<const int>() : std::span<const int>(kCaracteresDatamax);
    const QStringList nomes = nomesCamposTermica(tabela);
    for (int n = 1; n <= int(layout.campos.size()); ++n) {
        QString& texto = layout.campos[n - 1];
        if (lido && texto == lido->campo(n)) continue;
        if (std::ranges::find(caracteres, n) != caracteres.end()) {
            // A longer text would move every later field of the fixed record.
            const bool umCaractere = texto.size() == 1 && texto.front().unicode() < 0x80 &&
                                     texto.front().isLetterOrNumber();
            if (!umCaractere)
                return QStringLiteral(
                           "%1: \"%2\" precisa ser um só caractere (letra ou algarismo).")
                    .arg(nomes.value(n - 1), digitadoNaMensagem(texto.trimmed()));
            continue;
        }
        if (std::ranges::find(numeros, n) == numeros.end()) continue;
        RegraNumero regra{nomes.value(n - 1), tsc ? TipoNumero::Quantidade : TipoNumero::Contagem};
        // The Datamax record holds three digits: a fourth would move every later field.
        if (!tsc) regra.maximo = 999;
        const NumeroDigitado lido = lerNumeroDigitado(texto, regra);
        if (!lido.ok()) return lido.erro;
        if (texto.contains(QLatin1Char(',')))
            texto = QString::number(lido.valor, 'f', QLocale::FloatingPointShortest);
    }
    return {};
}

} // namespace kv
