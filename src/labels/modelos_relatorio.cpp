#include "labels/relatorios_etiquetas.h"

#include "platform/ean13.h"

#include <QRgb>
#include <optional>

namespace kv {

namespace {

using Linhas = std::vector<LinhaCreport>;

// Where a template's positions lie on its page, in mm.
struct Folha {
    QPageSize pagina;
    QPageLayout::Orientation orientacao;
    QPointF origem;
    QSizeF passo;
    QSizeF celula;
    int colunas;
    int linhas;
};

// The label sheets are US Letter, laid out as their makers state: Pimaco 6180 / Avery 8160 (and
// the 6080, the same sheet for ink-jet printers) 3 × 10 labels of 66.7 × 25.4 mm; Pimaco 6181 /
// Avery 8161 2 × 10 of 101.6 × 25.4 mm; Pimaco 6182 / Avery 8162 2 × 7 of 101.6 × 33.9 mm.
Folha pimaco6180() {
    return {QPageSize(QPageSize::Letter),
            QPageLayout::Portrait,
            {4.76, 12.7},
            {69.85, 25.4},
            {66.68, 25.4},
            3,
            10};
}
Folha pimaco6181() {
    return {QPageSize(QPageSize::Letter),
            QPageLayout::Portrait,
            {3.97, 12.7},
            {106.36, 25.4},
            {101.6, 25.4},
            2,
            10};
}
Folha pimaco6182() {
    return {QPageSize(QPageSize::Letter),
            QPageLayout::Portrait,
            {3.97, 21.2},
            {106.36, 33.87},
            {101.6, 33.87},
            2,
            7};
}
// Posters 1 and 3 fill an A4 page across; poster 2 is half a page, two to a sheet cut in the
// middle. Their fields keep 10 mm from the edges, which every printer reaches.
Folha a4Deitada() {
    return {QPageSize(QPageSize::A4), QPageLayout::Landscape, {0, 0}, {297, 210}, {297, 210}, 1, 1};
}
Folha meiaA4() {
    return {
        QPageSize(QPageSize::A4), QPageLayout::Portrait, {0, 0}, {210, 148.5}, {210, 148.5}, 1, 2};
}

Relatorio relatorioEm(const Folha& f) {
    Relatorio r;
    r.pagina = f.pagina;
    r.orientacao = f.orientacao;
    r.origem = f.origem;
    r.passo = f.passo;
    r.celula = f.celula;
    r.colunas = f.colunas;
    r.linhas = f.linhas;
    return r;
}

QFont fonte(const char* familia, double pontos, bool negrito = true, bool italico = false) {
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignCenter;

CampoRelatorio campo(const QRectF& caixa, const QString& texto, const QFont& f,
                     Qt::Alignment alinhamento = kEsquerda, bool quebrar = false,
                     const QColor& cor = Qt::black) {
    CampoRelatorio c;
    c.caixa = caixa;
    c.texto = texto;
    c.fonte = f;
    c.cor = cor;
    c.alinhamento = alinhamento;
    c.quebrar = quebrar;
    return c;
}

QString posicao(const LinhaCreport& linha, int i) {
    return linha[i].toString();
}

// "789100000000-7  UN": the code with its check digit and the unit, as far as the row has them.
QString codigoEUnidade(const LinhaCreport& l) {
    QString codigo = posicao(l, 0);
    if (!posicao(l, 1).isEmpty()) codigo += QLatin1Char('-') + posicao(l, 1);
    const QString unidade = posicao(l, 3).trimmed();
    if (codigo.isEmpty()) return unidade;
    return unidade.isEmpty() ? codigo : codigo + QStringLiteral("  ") + unidade;
}

QString comCifrao(const QString& preco) {
    return preco.isEmpty() ? QString() : QStringLiteral("R$ ") + preco;
}

// A formula's value by its name; empty when the run did not pass it.
QString formula(const ExecucaoRelatorio& e, QLatin1StringView nome) {
    for (const FormulaRelatorio& f : e.formulas)
        if (f.nome.trimmed().compare(nome, Qt::CaseInsensitive) == 0) return f.valor;
    return {};
}

// DESTAQUE as the poster window passes its highlight setting: the same test that chose the
// template, an upper-case "S" in it.
bool destacar(const ExecucaoRelatorio& e) {
    return formula(e, QLatin1StringView("DESTAQUE")).contains(QLatin1Char('S'));
}

QColor corDoNome(const QString& nome) {
    struct Cor {
        const char* nome; // UTF-8
        QRgb rgb;
    };
    // The colours the poster settings offer, as the names say on paper.
    static constexpr Cor cores[] = {
        {"PRETO", qRgb(0, 0, 0)},           {"AZUL MARINHO", qRgb(0, 0, 128)},
        {"VERMELHO", qRgb(220, 0, 0)},      {"VERDE", qRgb(0, 128, 0)},
        {"AMARELO", qRgb(255, 200, 0)},     {"MARROM", qRgb(128, 64, 0)},
        {"VERDE OLIVA", qRgb(128, 128, 0)}, {"ROXO", qRgb(128, 0, 128)},
        {"VERDE LIMÃO", qRgb(50, 205, 50)}, {"AZUL REI", qRgb(65, 105, 225)},
        {"ROSA SHOCK", qRgb(252, 15, 192)},
    };
    const QString procurado = nome.trimmed();
    for (const Cor& c : cores)
        if (procurado.compare(QString::fromUtf8(c.nome), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    return Qt::black;
}

QColor corDaFormula(const ExecucaoRelatorio& e, QLatin1StringView nome) {
    return corDoNome(formula(e, nome));
}

// A section font text, "HEADER;ARIAL;60;T;T;T;F": font, size, italic, bold, underline and strike
// out after the section's name. What it leaves empty (or a size not above 0) keeps the
// template's own.
struct FonteSecao {
    QString familia;
    double tamanho = 0;
    std::optional<bool> marcas[4]; // italic, bold, underline, strike out
};

std::optional<FonteSecao> fonteSecaoModelo(const ExecucaoRelatorio& e, QLatin1StringView secao) {
    for (const QString& texto : e.fontesSecao) {
        const QStringList partes = texto.split(QLatin1Char(';'));
        if (partes.first().trimmed().compare(secao, Qt::CaseInsensitive) != 0) continue;
        FonteSecao f;
        if (partes.size() > 1) f.familia = partes[1].trimmed();
        if (partes.size() > 2)
            f.tamanho = partes[2].trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        for (int i = 0; i < 4 && i + 3 < partes.size(); ++i) {
            const QString marca = partes[i + 3].trimmed().toUpper();
            if (marca == QLatin1String("T")) f.marcas[i] = true;
            if (marca == QLatin1String("F")) f.marcas[i] = false;
        }
        return f;
    }
    return std::nullopt;
}

// The template's font with what the section sets; `escala` sizes a field that keeps its
// proportion to the section's size.
QFont aplicar(QFont propria, const std::optional<FonteSecao>& secao, double escala = 1) {
    if (!secao) return propria;
    if (!secao->familia.isEmpty()) propria.setFamily(secao->familia);
    if (secao->tamanho > 0) propria.setPointSizeF(secao->tamanho * escala);
    if (secao->marcas[0]) propria.setItalic(*secao->marcas[0]);
    if (secao->marcas[1]) propria.setBold(*secao->marcas[1]);
    if (secao->marcas[2]) propria.setUnderline(*secao->marcas[2]);
    if (secao->marcas[3]) propria.setStrikeOut(*secao->marcas[3]);
    return propria;
}

// Shelf tag 1 (Pimaco 6181): description and code on the left, the price as the routine gave it
// on the right.
Relatorio prateleira1(const ExecucaoRelatorio&, const Linhas& linhas) {
    Relatorio r = relatorioEm(pimaco6181());
    for (const LinhaCreport& l : linhas) {
        CelulaRelatorio c;
        c.campos.push_back(
            campo({3, 1.5, 63, 13.5}, posicao(l, 2), fonte("ARIAL", 13), kEsquerda, true));
        c.campos.push_back(campo({3, 16, 63, 7.5}, codigoEUnidade(l), fonte("ARIAL", 9, false)));
        if (!posicao(l, 4).isEmpty()) {
            c.campos.push_back(campo({68, 2, 12, 6}, QStringLiteral("R$"), fonte("ARIAL", 10)));
            c.campos.push_back(
                campo({68, 7, 31.6, 16.4}, posicao(l, 4), fonte("ARIAL", 28), kDireita));
        }
        r.celulas.push_back(c);
    }
    return r;
}

// Shelf tag 2 (Pimaco 6182): the description across the top, the price below it on the right,
// framed in the highlighted design.
template <bool destaque> Relatorio prateleira2(const ExecucaoRelatorio&, const Linhas& linhas) {
    Relatorio r = relatorioEm(pimaco6182());
    for (const LinhaCreport& l : linhas) {
        CelulaRelatorio c;
        c.campos.push_back(
            campo({3, 2, 95.6, 12}, posicao(l, 2), fonte("ARIAL", 14), kEsquerda, true));
        c.campos.push_back(campo({3, 24, 46, 7}, codigoEUnidade(l), fonte("ARIAL", 9, false)));
        CampoRelatorio preco =
            campo({51, 15.5, 47.6, 16}, comCifrao(posicao(l, 4)), fonte("ARIAL", 28), kCentro);
        preco.moldura = destaque && !preco.texto.isEmpty();
        c.campos.push_back(preco);
        r.celulas.push_back(c);
    }
    return r;
}

// Where a barcode label puts its parts, relative to the label.
struct DesenhoCodigo {
    QRectF figura;
    QRectF descricao;
    QRectF preco;
    QFont fonteDescricao;
    QFont fontePreco;
    Qt::Alignment alinhamentoPreco;
};

// Pimaco 6180: the symbol on the left (it is about 38 × 16 mm at its printing size), the
// description and the price beside it.
DesenhoCodigo desenho6180() {
    return {{1.5, 1.5, 37.5, 22.4}, {40.5, 1.5, 24.7, 14}, {40.5, 16, 24.7, 7.5},
            fonte("ARIAL", 8),      fonte("ARIAL", 12),    kDireita};
}
// Pimaco 6181: the same on the wider label, with room for longer descriptions.
DesenhoCodigo desenho6181() {
    return {{2, 1.5, 40, 22.4}, {44, 1.5, 55.6, 13}, {44, 15, 55.6, 9},
            fonte("ARIAL", 11), fonte("ARIAL", 18),  kDireita};
}
// The customer store's design on Pimaco 6180: the description across the top, the symbol and
// the price under it.
DesenhoCodigo desenhoQuiba() {
    return {{2, 7.5, 40, 17},  {2, 1, 62.7, 6},    {43, 7.5, 21.7, 17},
            fonte("ARIAL", 8), fonte("ARIAL", 14), kCentro};
}

CelulaRelatorio celulaCodigo(const DesenhoCodigo& d, const QImage& figura, const QString& semFigura,
                             const QString& descricao, const QString& preco) {
    CelulaRelatorio c;
    if (!figura.isNull()) {
        CampoRelatorio f = campo(d.figura, {}, {}, kCentro);
        f.imagem = figura;
        c.campos.push_back(f);
    } else if (!semFigura.isEmpty()) {
        c.campos.push_back(campo(d.figura, semFigura, fonte("ARIAL", 11, false), kCentro));
    }
    c.campos.push_back(
        campo(d.descricao, descricao, d.fonteDescricao, Qt::AlignLeft | Qt::AlignTop, true));
    if (!preco.isEmpty())
        c.campos.push_back(campo(d.preco, comCifrao(preco), d.fontePreco, d.alinhamentoPreco));
    return c;
}

// Barcode labels: the EAN-13 symbol of the code and its check digit; a code that makes no
// symbol prints its digits instead.
template <Folha (*folha)(), DesenhoCodigo (*desenho)()>
Relatorio codigoBarras(const ExecucaoRelatorio&, const Linhas& linhas) {
    Relatorio r = relatorioEm(folha());
    for (const LinhaCreport& l : linhas) {
        const QString codigo = posicao(l, 0) + posicao(l, 1);
        const QImage figura = QImage::fromData(figuraEan13(codigo));
        r.celulas.push_back(celulaCodigo(desenho(), figura, codigo, posicao(l, 2), posicao(l, 4)));
    }
    return r;
}

// Poster 1: the title, the description and the price, each in its section's font and its
// formula's colour.
template <bool comDestaque> Relatorio cartaz1(const ExecucaoRelatorio& e, const Linhas& linhas) {
    Relatorio r = relatorioEm(a4Deitada());
    const QFont titulo =
        aplicar(fonte("ARIAL", 60), fonteSecaoModelo(e, QLatin1StringView("HEADER")));
    const QFont corpo =
        aplicar(fonte("ARIAL", 54), fonteSecaoModelo(e, QLatin1StringView("DETAIL")));
    const QFont preco =
        aplicar(fonte("ARIAL", 110), fonteSecaoModelo(e, QLatin1StringView("FOOTER")));
    const bool destaque = comDestaque && destacar(e);
    for (const LinhaCreport& l : linhas) {
        CelulaRelatorio c;
        c.campos.push_back(campo({10, 10, 277, 45}, formula(e, QLatin1StringView("TITULO")), titulo,
                                 kCentro, false, corDaFormula(e, QLatin1StringView("CORTITULO"))));
        c.campos.push_back(campo({10, 60, 277, 70}, posicao(l, 2), corpo, kCentro, true,
                                 corDaFormula(e, QLatin1StringView("CORCORPO"))));
        CampoRelatorio p = campo({38.5, 137, 220, 63}, posicao(l, 3), preco, kCentro, false,
                                 corDaFormula(e, QLatin1StringView("CORPRECO")));
        p.moldura = destaque;
        c.campos.push_back(p);
        r.celulas.push_back(c);
    }
    return r;
}

// Poster 3: the title along the top, the description on the left and the price on the right,
// in the template's own fonts.
Relatorio cartaz3(const ExecucaoRelatorio& e, const Linhas& linhas) {
    Relatorio r = relatorioEm(a4Deitada());
    const bool destaque = destacar(e);
    for (const LinhaCreport& l : linhas) {
        CelulaRelatorio c;
        c.campos.push_back(campo({10, 8, 277, 35}, formula(e, QLatin1StringView("TITULO")),
                                 fonte("ARIAL", 48, true, true), kEsquerda, false,
                                 corDaFormula(e, QLatin1StringView("CORTITULO"))));
        c.campos.push_back(campo({10, 50, 160, 150}, posicao(l, 2), fonte("ARIAL", 44), kEsquerda,
                                 true, corDaFormula(e, QLatin1StringView("CORCORPO"))));
        CampoRelatorio p = campo({175, 90, 112, 70}, posicao(l, 3), fonte("ARIAL", 80), kCentro,
                                 false, corDaFormula(e, QLatin1StringView("CORPRECO")));
        p.moldura = destaque;
        c.campos.push_back(p);
        r.celulas.push_back(c);
    }
    return r;
}

// Poster 2: the description, the price and, when position 5 says "S", the code, all in the
// body's colour; the DETAIL section sets the description's font, and the price and the code
// keep their proportion to it.
template <bool destaque> Relatorio cartaz2(const ExecucaoRelatorio& e, const Linhas& linhas) {
    Relatorio r = relatorioEm(meiaA4());
    const std::optional<FonteSecao> secao = fonteSecaoModelo(e, QLatin1StringView("DETAIL"));
    constexpr double kCorpo = 40;
    const QFont corpo = aplicar(fonte("ARIAL", kCorpo), secao);
    const QFont preco = aplicar(fonte("ARIAL", 80), secao, 80 / kCorpo);
    const QFont codigo = aplicar(fonte("ARIAL", 14, false), secao, 14 / kCorpo);
    const QColor cor = corDaFormula(e, QLatin1StringView("CORCORPO"));
    for (const LinhaCreport& l : linhas) {
        CelulaRelatorio c;
        c.campos.push_back(campo({10, 12, 190, 52}, posicao(l, 2), corpo, kCentro, true, cor));
        CampoRelatorio p = campo({30, 70, 150, 48}, posicao(l, 3), preco, kCentro, false, cor);
        p.moldura = destaque;
        c.campos.push_back(p);
        if (posicao(l, 5).trimmed() == QLatin1String("S"))
            c.campos.push_back(
                campo({10, 124, 190, 12}, posicao(l, 4), codigo, kCentro, false, cor));
        r.celulas.push_back(c);
    }
    return r;
}

// The blank counting form: an A4 list, one product a line (code with its check digit,
// description, unit, stock and an empty box for the count), each page headed by the column
// titles.
Relatorio formularioContagem(const ExecucaoRelatorio&, const Linhas& linhas) {
    Relatorio r;
    r.origem = {10, 10};
    r.passo = {190, 9.25};
    r.celula = {190, 9.25};
    r.linhas = 30;
    const QFont titulo = fonte("ARIAL", 9);
    const QFont texto = fonte("ARIAL", 9, false);
    const QRectF caixas[] = {{0, 0, 34, 9.25},
                             {35, 0, 98, 9.25},
                             {134, 0, 12, 9.25},
                             {147, 0, 18, 9.25},
                             {167, 1.2, 23, 6.85}};
    const Qt::Alignment alinhamentos[] = {kEsquerda, kEsquerda, kEsquerda, kDireita, kCentro};
    CelulaRelatorio cabecalho;
    const char* const titulos[] = {"Código", "Descrição", "Un.", "Estoque", "Contagem"};
    for (int i = 0; i < 5; ++i)
        cabecalho.campos.push_back(
            campo(caixas[i], QString::fromUtf8(titulos[i]), titulo, alinhamentos[i]));
    for (const LinhaCreport& l : linhas) {
        if (int(r.celulas.size()) % r.linhas == 0) r.celulas.push_back(cabecalho);
        QString codigo = posicao(l, 0);
        if (!posicao(l, 1).isEmpty()) codigo += QLatin1Char('-') + posicao(l, 1);
        const QString textos[] = {codigo, posicao(l, 2), posicao(l, 3), posicao(l, 4), {}};
        CelulaRelatorio c;
        for (int i = 0; i < 5; ++i)
            c.campos.push_back(campo(caixas[i], textos[i], texto, alinhamentos[i]));
        // The box the counter writes in.
        c.campos.back().moldura = true;
        r.celulas.push_back(c);
    }
    return r;
}

using Montador = Relatorio (*)(const ExecucaoRelatorio&, const Linhas&);

struct Modelo {
    const char* nome;
    Montador montar;
};

// Every template by its file name. The barcode labels' name ends with configuration item 22:
// blank (the default) or "6180" for Pimaco 6180, "6181" for the wider labels of Pimaco 6181.
constexpr Modelo kModelos[] = {
    {"ETIQPRAT.rpt", prateleira1},
    {"ETIQP01.rpt", prateleira2<true>},
    {"ETIQP01S.rpt", prateleira2<false>},
    {"ETCOD.rpt", codigoBarras<pimaco6180, desenho6180>},
    {"ETCOD6180.rpt", codigoBarras<pimaco6180, desenho6180>},
    {"ETCOD6181.rpt", codigoBarras<pimaco6181, desenho6181>},
    {"ETCODQUI.rpt", codigoBarras<pimaco6180, desenhoQuiba>},
    {"CARTAZ.rpt", cartaz1<true>},
    {"CARTAZS.rpt", cartaz1<false>},
    {"CARTAZ3.rpt", cartaz3},
    {"PROMOC.rpt", cartaz2<true>},
    {"PROMOCS.rpt", cartaz2<false>},
    {"BALVAZIO.rpt", formularioContagem},
};

const Modelo* acharModelo(const QString& nome) {
    for (const Modelo& m : kModelos)
        if (nome.trimmed().compare(QLatin1StringView(m.nome), Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

} // namespace

bool modeloExiste(const QString& modelo) {
    return acharModelo(modelo) != nullptr;
}

std::optional<Relatorio> montarModelo(const ExecucaoRelatorio& execucao,
                                      const std::vector<LinhaCreport>& linhas, QString* erro) {
    const Modelo* modelo = acharModelo(execucao.modelo);
    if (!modelo) {
        if (erro) *erro = QStringLiteral("Modelo de relatório não encontrado: ") + execucao.modelo;
        return std::nullopt;
    }
    Relatorio r = modelo->montar(execucao, linhas);
    r.nome = QString::fromLatin1(modelo->nome);
    return r;
}

Relatorio montarPimaco6080(const std::vector<RegistroPimaco>& registros) {
    Relatorio r = relatorioEm(pimaco6180());
    r.nome = QStringLiteral("pimaco6080.rpt");
    for (const RegistroPimaco& p : registros)
        r.celulas.push_back(p.indice ? CelulaRelatorio{}
                                     : celulaCodigo(desenho6180(), QImage::fromData(p.imagem), {},
                                                    p.descricao, p.preco));
    return r;
}

} // namespace kv
