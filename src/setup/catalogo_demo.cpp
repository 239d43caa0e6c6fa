#include "setup/catalogo_demo.h"

#include "platform/db.h"
#include "platform/insercao_lotes.h"
#include "platform/money.h"
#include "product/flags.h"
#include "product/schema.h"
#include "setup/ncm_demo.h"
#include "startup/utilities.h"

#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <random>
#include <vector>

namespace kv {

namespace {

// The twelve tax situations of the demo: the checkout's code, the meaning, CFOP, CST, CSOSN.
struct Aliquota {
    const char* correspondente;
    const char* descricao;
    const char* cfop;
    const char* cst;
    const char* csosn;
};
constexpr Aliquota kAliquotas[12] = {
    {"FF", "SUBSTITUICAO TRIBUTARIA", "5405", "60", "500"},
    {"II", "ISENTO", "5102", "40", "103"},
    {"NN", "NAO INCIDENCIA", "5102", "41", "400"},
    {"07", "7%", "5102", "00", "102"},
    {"12", "12%", "5102", "00", "102"},
    {"18", "18%", "5102", "00", "102"},
    {"25", "25%", "5102", "00", "102"},
    {"04", "4%", "5102", "00", "102"},
    {"17", "17%", "5102", "00", "102"},
    {"27", "27%", "5102", "00", "102"},
    {"20", "20%", "5102", "00", "102"},
    {"22", "22%", "5102", "00", "102"},
};

struct FornecedorCatalogo {
    const char* fantasia;
    const char* razaoSocial;
    const char* contato;
};
constexpr FornecedorCatalogo kFornecedores[10] = {
    {"ALVORADA", "ALVORADA DISTRIBUIDORA DE ALIMENTOS LTDA", "MARCOS"},
    {"BOA SAFRA", "BOA SAFRA COMERCIO ATACADISTA LTDA", "JULIANA"},
    {"GELAR", "GELAR BEBIDAS E REFRIGERANTES LTDA", "ROBERTO"},
    {"SERRA AZUL", "LATICINIOS SERRA AZUL S/A", "FERNANDA"},
    {"VALE VERDE", "FRIGORIFICO VALE VERDE LTDA", "CARLOS"},
    {"HORTA NOSSA", "HORTA NOSSA HORTIFRUTIGRANJEIROS LTDA", "ANTONIO"},
    {"LIMPAMAIS", "LIMPAMAIS PRODUTOS DE LIMPEZA LTDA", "PATRICIA"},
    {"BELLACASA", "BELLACASA HIGIENE E PERFUMARIA LTDA", "RENATA"},
    {"DOCE LAR", "DOCE LAR INDUSTRIA DE ALIMENTOS LTDA", "PAULO"},
    {"CENTRO SUL", "CENTRO SUL ATACADO E VAREJO LTDA", "LUCIANA"},
};

// One kind of product: its name, variants and sizes ("|" between them) and its cost range in
// cents (per kilogram for weighed groups).
struct Base {
    const char* nome;
    const char* variantes;
    const char* tamanhos;
    int custoMin;
    int custoMax;
};

struct Grupo {
    const char* descricao;
    bool pesado; // sold by weight: unit KG
    int situacao;
    const char* ncm;
    int fornecedores[2]; // 1-based supplier codes; 0 = none
    const char* marcas;
    std::vector<Base> bases;
};

const Grupo kGrupos[20] = {
    {"MERCEARIA",
     false,
     4,
     "10063021",
     {1, 10},
     "BELA VISTA|SAO JORGE|PRIMOR DO SUL|CAMPO BOM|TERRA NOSSA|BOA SAFRA|VILA RICA|SOL NASCENTE",
     {{"ARROZ", "TIPO 1|PARBOILIZADO|INTEGRAL|AGULHINHA", "1KG|2KG|5KG", 450, 2900},
      {"FEIJAO", "CARIOCA|PRETO|FRADINHO|BRANCO", "500G|1KG", 380, 1100},
      {"ACUCAR", "REFINADO|CRISTAL|MASCAVO|DEMERARA", "1KG|2KG|5KG", 350, 2200},
      {"FARINHA DE TRIGO", "TRADICIONAL|ESPECIAL|INTEGRAL", "1KG|5KG", 390, 1900},
      {"OLEO", "DE SOJA|DE GIRASSOL|DE MILHO|DE CANOLA", "900ML", 590, 1300},
      {"CAFE", "TRADICIONAL|EXTRA FORTE|GOURMET|DESCAFEINADO", "250G|500G", 790, 2600},
      {"SAL", "REFINADO|GROSSO|MARINHO", "1KG", 150, 450},
      {"FUBA", "MIMOSO|FINO", "500G|1KG", 250, 650}}},
    {"BEBIDAS",
     false,
     1,
     "22021000",
     {3, 0},
     "REFRESCO BOM|GUARA SUL|CRISTAL DA SERRA|FONTE VIVA|FRUTTALI|LARANJAL",
     {{"REFRIGERANTE", "COLA|GUARANA|LARANJA|LIMAO|UVA|COLA ZERO", "350ML|600ML|2L", 190, 890},
      {"AGUA MINERAL", "SEM GAS|COM GAS", "500ML|1,5L|5L", 90, 690},
      {"SUCO", "UVA|LARANJA|PESSEGO|MARACUJA|CAJU|GOIABA", "200ML|1L", 180, 990},
      {"CHA GELADO", "LIMAO|PESSEGO|MATE", "450ML|1,5L", 290, 790},
      {"ISOTONICO", "LIMAO|LARANJA|TANGERINA|MORANGO", "500ML", 350, 590}}},
    {"BEBIDAS ALCOOLICAS",
     false,
     1,
     "22030000",
     {3, 10},
     "PUREZA DO VALE|TRES MARIAS|SERRA GAUCHA|ALAMBIQUE VELHO|BARRIL REAL",
     {{"CERVEJA", "PILSEN|PURO MALTE|LAGER|IPA|SEM ALCOOL", "350ML|473ML|600ML", 250, 990},
      {"VINHO TINTO", "SUAVE|SECO|CABERNET|MERLOT|MALBEC", "750ML", 1490, 6900},
      {"VINHO BRANCO", "SUAVE|SECO|CHARDONNAY", "750ML", 1490, 5900},
      {"CACHACA", "PRATA|OURO|ENVELHECIDA", "600ML|1L", 890, 4900},
      {"ESPUMANTE", "BRUT|MOSCATEL|DEMI SEC", "750ML", 1990, 7900}}},
    {"LATICINIOS",
     false,
     4,
     "04012010",
     {4, 0},
     "SERRA AZUL|VACA MALHADA|LEITE BOM|MINAS DE OURO|CAMPESTRE|MONTANHES",
     {{"LEITE", "INTEGRAL|DESNATADO|SEMIDESNATADO|ZERO LACTOSE", "1L", 390, 690},
      {"IOGURTE", "MORANGO|NATURAL|COCO|AMEIXA|MEL", "170G|1KG", 190, 1190},
      {"MANTEIGA", "COM SAL|SEM SAL", "200G|500G", 890, 2900},
      {"REQUEIJAO", "CREMOSO|LIGHT|CHEDDAR", "200G", 590, 1190},
      {"CREME DE LEITE", "TRADICIONAL|LIGHT", "200G", 250, 550},
      {"LEITE COND.", "INTEGRAL|SEMIDESNATADO", "395G", 490, 890}}},
    {"FRIOS",
     true,
     5,
     "16010000",
     {5, 4},
     "VALE VERDE|SERRA AZUL|SABOR DE MINAS|CAMPESTRE|FAZENDINHA|BOM PASTO|SERRANO",
     {{"MORTADELA", "TRADICIONAL|DEFUMADA|COM AZEITONA", "", 1290, 2990},
      {"PRESUNTO", "COZIDO|DEFUMADO|PARMA", "", 2290, 8990},
      {"QUEIJO", "MUSSARELA|PRATO|MINAS FRESCAL|PARMESAO|PROVOLONE", "", 2990, 8900},
      {"SALAME", "ITALIANO|HAMBURGUES|TIPO MILANO", "", 3990, 9900},
      {"PEITO DE PERU", "DEFUMADO|TEMPERADO", "", 3990, 7900}}},
    {"HORTIFRUTI",
     true,
     2,
     "07099990",
     {6, 0},
     "HORTA NOSSA|CEASA|SITIO BOA VISTA|ORGANICO DA TERRA|FAZENDA SOL|VERDE VALE",
     {{"BANANA", "PRATA|NANICA|MACA|DA TERRA", "", 290, 790},
      {"MACA", "GALA|FUJI|VERDE", "", 590, 1290},
      {"TOMATE", "SALADA|ITALIANO|CEREJA", "", 390, 1290},
      {"BATATA", "INGLESA|DOCE|BAROA", "", 290, 990},
      {"CEBOLA", "BRANCA|ROXA", "", 290, 790},
      {"LARANJA", "PERA|LIMA|BAHIA", "", 190, 590},
      {"CENOURA", "ESPECIAL|EXTRA", "", 290, 690}}},
    {"ACOUGUE",
     true,
     4,
     "02013000",
     {5, 0},
     "VALE VERDE|BOI NOBRE|FRIGOSUL|GRANJA REAL|CORTE NOBRE|SABOR DO SUL",
     {{"CARNE BOVINA", "ALCATRA|PATINHO|ACEM|CONTRA FILE|PICANHA|COXAO MOLE|MUSCULO", "", 2290,
       7990},
      {"CARNE SUINA", "LOMBO|PERNIL|COSTELINHA|BISTECA", "", 1490, 3490},
      {"FRANGO", "COXA E SOBRECOXA|PEITO|ASA|FILE DE PEITO|INTEIRO", "", 890, 2490},
      {"LINGUICA", "TOSCANA|CALABRESA|DE FRANGO", "", 1590, 3290}}},
    {"PADARIA",
     false,
     6,
     "19059090",
     {9, 0},
     "DOCE LAR|PADARIA REAL|TRIGO DE OURO|FORNO A LENHA|BOM PAO|PANIFICADORA ALVES",
     {{"PAO DE FORMA", "TRADICIONAL|INTEGRAL|SEM CASCA|MULTIGRAOS", "400G|500G", 490, 990},
      {"BOLO", "CHOCOLATE|LARANJA|CENOURA|FUBA|BAUNILHA", "300G", 690, 1490},
      {"TORRADA", "TRADICIONAL|INTEGRAL|LIGHT", "160G", 390, 790},
      {"PAO DE QUEIJO", "TRADICIONAL|COQUETEL", "400G|1KG", 890, 2490},
      {"BISNAGUINHA", "TRADICIONAL|INTEGRAL", "300G", 490, 890},
      {"PAO DE MEL", "TRADICIONAL|DOCE DE LEITE", "200G", 590, 1190}}},
    {"LIMPEZA",
     false,
     6,
     "34022000",
     {7, 0},
     "LIMPAMAIS|BRILHO LAR|CASA CHEIROSA|ALVURA|ESPUMA FORTE",
     {{"DETERGENTE", "NEUTRO|LIMAO|MACA|COCO", "500ML", 190, 390},
      {"SABAO EM PO", "MULTIACAO|COCO|PRIMAVERA", "500G|1KG|2KG", 690, 2590},
      {"AGUA SANITARIA", "TRADICIONAL|PERFUMADA", "1L|2L", 290, 790},
      {"DESINFETANTE", "LAVANDA|EUCALIPTO|PINHO|FLORAL", "500ML|2L", 290, 1190},
      {"AMACIANTE", "CONCENTRADO|TRADICIONAL|BEBE", "500ML|2L", 590, 2190},
      {"ESPONJA", "DUPLA FACE|ACO", "UN", 150, 490}}},
    {"HIGIENE",
     false,
     1,
     "33051000",
     {8, 0},
     "BELLACASA|PELE SUAVE|FLOR DO CAMPO|BRISA|NATURALE",
     {{"SABONETE", "ERVA DOCE|AVEIA|GLICERINA|LAVANDA|ANTIBACTERIANO", "90G", 150, 490},
      {"SHAMPOO", "LISOS|CACHOS|ANTICASPA|NEUTRO", "350ML", 890, 2490},
      {"CONDICIONADOR", "LISOS|CACHOS|HIDRATACAO", "350ML", 890, 2490},
      {"CREME DENTAL", "TRADICIONAL|MENTA|CLAREADOR|SENSIVEL", "90G", 250, 890},
      {"PAPEL HIG.", "FOLHA SIMPLES|FOLHA DUPLA|NEUTRO", "4 RL|12 RL", 390, 2590},
      {"DESODORANTE", "AEROSOL|ROLL-ON|CREME", "150ML|50ML", 890, 1990}}},
    {"BISCOITOS",
     false,
     1,
     "19053100",
     {9, 1},
     "DOCE LAR|CROCANTE|DONA MARIA|BISCOITERIA|TRIGO DE OURO|DELICIA",
     {{"BISCOITO", "MAIZENA|MARIA|CREAM CRACKER|AGUA E SAL|AMANTEIGADO|DE POLVILHO", "200G|400G",
       250, 890},
      {"BISCOITO RECHEADO", "CHOCOLATE|MORANGO|BAUNILHA|LIMAO", "130G", 190, 490},
      {"WAFER", "CHOCOLATE|MORANGO|BAUNILHA|NEGRESCO", "115G", 190, 450},
      {"ROSQUINHA", "COCO|LEITE|CHOCOLATE", "300G", 390, 790}}},
    {"MASSAS",
     false,
     1,
     "19021900",
     {1, 2},
     "BELA VISTA|MASSA NOBRE|DONA BELA|TRIGO DE OURO|NONNA|BOA MESA",
     {{"MACARRAO", "ESPAGUETE|PARAFUSO|PENNE|TALHARIM|AVE MARIA|CONCHINHA", "500G|1KG", 290, 990},
      {"MACARRAO INSTANTANEO", "GALINHA|CARNE|LEGUMES|GALINHA CAIPIRA", "85G", 120, 290},
      {"LASANHA", "SEMOLA|COM OVOS", "500G", 490, 990},
      {"MOLHO DE TOMATE", "TRADICIONAL|MANJERICAO|BOLONHESA|PIZZA", "340G", 190, 590}}},
    {"ENLATADOS",
     false,
     6,
     "20058000",
     {2, 10},
     "QUERO MAIS|CAMPO BOM|ORIGINAL|SOL NASCENTE|VALE DO RIO|DA FAZENDA",
     {{"MILHO VERDE", "EM CONSERVA|COZIDO NO VAPOR", "170G|200G", 250, 590},
      {"ERVILHA", "EM CONSERVA|FRESCA", "170G|200G", 250, 590},
      {"SARDINHA", "EM OLEO|AO MOLHO DE TOMATE", "125G", 390, 790},
      {"ATUM", "RALADO|SOLIDO|EM PEDACOS", "170G", 690, 1490},
      {"SELETA DE LEGUMES", "EM CONSERVA|COM BATATA", "200G", 290, 690},
      {"PESSEGO EM CALDA", "METADES|FATIAS", "450G", 790, 1690},
      {"PALMITO", "PICADO|INTEIRO|ROLETE", "300G", 990, 2490},
      {"EXTRATO DE TOMATE", "TRADICIONAL", "140G|340G", 190, 690}}},
    {"TEMPEROS",
     false,
     6,
     "21039021",
     {2, 0},
     "SABOR DE CASA|TEMPERO BOM|ERVAS FINAS|CHEIRO VERDE|TEMPERARTE|SABOR NORDESTE",
     {{"TEMPERO", "COMPLETO|ALHO E SAL|BAIANO|PARA CARNES", "300G", 290, 890},
      {"CALDO", "GALINHA|CARNE|LEGUMES|BACON", "57G", 150, 390},
      {"VINAGRE", "DE ALCOOL|DE MACA|DE VINHO TINTO", "750ML", 190, 690},
      {"MAIONESE", "TRADICIONAL|LIGHT|COM AZEITE", "250G|500G", 390, 1190},
      {"KETCHUP", "TRADICIONAL|PICANTE", "400G", 390, 990},
      {"AZEITE DE OLIVA", "EXTRAVIRGEM|TIPO UNICO", "500ML", 1990, 4990}}},
    {"DOCES",
     false,
     1,
     "17049020",
     {9, 0},
     "DOCE LAR|DELICIA|CACAU SUL|BOMBOM REAL|MEL DE OURO",
     {{"CHOCOLATE", "AO LEITE|MEIO AMARGO|BRANCO|COM AMENDOIM", "90G|170G", 390, 1290},
      {"GOIABADA", "CASCAO|TRADICIONAL", "300G|600G", 390, 990},
      {"DOCE DE LEITE", "CREMOSO|EM PEDACOS", "400G", 590, 1290},
      {"BALA", "MORANGO|MENTA|GOMA|CARAMELO", "100G|600G", 190, 990},
      {"ACHOCOLATADO", "EM PO|LIGHT", "400G|800G", 490, 1490}}},
    {"CONGELADOS",
     false,
     5,
     "16023220",
     {5, 0},
     "VALE VERDE|FRIGOSUL|GELADINHO|POLO SUL|NEVE BOA|FRIOSUL",
     {{"EMPANADO FRANGO", "TRADICIONAL|CROCANTE|COM QUEIJO", "300G", 690, 1490},
      {"HAMBURGUER", "BOVINO|DE FRANGO|DE PICANHA", "672G", 1290, 2990},
      {"PIZZA", "MUSSARELA|CALABRESA|QUATRO QUEIJOS|PORTUGUESA", "460G", 990, 2190},
      {"SORVETE", "CHOCOLATE|CREME|NAPOLITANO|FLOCOS", "1,5L|2L", 1290, 2990},
      {"BATATA PALITO", "TRADICIONAL|RUSTICA", "400G|1KG", 790, 2190}}},
    {"MATINAIS",
     false,
     6,
     "19041000",
     {1, 0},
     "BOM DIA|SOL NASCENTE|AVEIA DE OURO|CAMPO BOM|NATURAL VIDA|MANHA FELIZ",
     {{"CEREAL MATINAL", "CHOCOLATE|TRADICIONAL|INTEGRAL|COM MEL", "300G", 690, 1690},
      {"AVEIA", "EM FLOCOS|FARELO|FLOCOS FINOS", "200G|500G", 390, 1090},
      {"GRANOLA", "TRADICIONAL|SEM ACUCAR|COM FRUTAS", "250G|800G", 790, 2490},
      {"GELEIA", "MORANGO|UVA|DAMASCO", "230G", 690, 1490},
      {"MEL", "SILVESTRE|DE EUCALIPTO", "280G", 990, 2490}}},
    {"BAZAR",
     false,
     6,
     "39249000",
     {10, 0},
     "UTIL LAR|CASA BELA|MULTIUSO|PRATICO|CASA FORTE|LAR DOCE",
     {{"PAPEL ALUMINIO", "ROLO", "30CM X 7,5M", 390, 890},
      {"FILME PVC", "ROLO", "28CM X 30M", 390, 990},
      {"SACO DE LIXO", "PRETO|AZUL|REFORCADO", "30L|50L|100L", 390, 1490},
      {"FOSFORO", "LONGO|TRADICIONAL", "10 CX", 290, 690},
      {"VELA", "BRANCA|AROMATICA", "8 UN", 390, 990},
      {"PILHA", "ALCALINA AA|ALCALINA AAA|COMUM AA", "2 UN|4 UN", 590, 1990}}},
    {"PET SHOP",
     false,
     6,
     "23091000",
     {10, 2},
     "AMIGO FIEL|CAO FELIZ|GATO MIMADO|PET VIDA|PATA BOA|MIAU|TOTO",
     {{"RACAO PARA CAES", "ADULTO|FILHOTE|CARNE|FRANGO", "1KG|10,1KG", 890, 8900},
      {"RACAO PARA GATOS", "ADULTO|FILHOTE|PEIXE|CASTRADO", "1KG|3KG", 1190, 5900},
      {"AREIA HIGIENICA", "TRADICIONAL|PERFUMADA", "4KG", 990, 2190},
      {"PETISCO", "OSSINHO|BIFINHO|SACHE", "65G|500G", 290, 1990}}},
    {"DESCARTAVEIS",
     false,
     7,
     "48236100",
     {7, 10},
     "UTIL LAR|DESCARTEX|FESTA BOA|PRATICO|FESTCOPO|LIMPEX",
     {{"COPO DESC.", "TRANSPARENTE|BRANCO", "180ML C/100|300ML C/50", 390, 990},
      {"PRATO DESC.", "RASO|FUNDO", "15CM C/10|21CM C/10", 290, 790},
      {"GUARDANAPO", "FOLHA SIMPLES|FOLHA DUPLA", "C/50", 190, 490},
      {"TALHER DESC.", "GARFO|FACA|COLHER", "C/50", 390, 790},
      {"CANUDO", "BIODEGRADAVEL|DE PAPEL", "C/100", 290, 690},
      {"MARMITEX", "N 7|N 8|N 9", "C/10", 590, 1290},
      {"SACO PLASTICO", "ALIMENTOS|FREEZER", "C/50|C/100", 390, 990}}},
};

// The demo's reasons for stock changes and seasons.
constexpr const char* kMotivos[] = {"USO COZINHA", "QUEBRA", "VENCIDO", "ROUBO/FURTO",
                                    "DEGUSTACAO"};
constexpr const char* kSazonalidades[] = {"CARNAVAL",     "PASCOA",         "FESTA JUNINA",
                                          "DIA DAS MAES", "VOLTA AS AULAS", "NATAL"};

// The seasons the demo tags: every `cada`-th product of a group carries them.
struct SazonalidadeDemo {
    const char* grupo;
    int cada;
    const char* sazonalidade;
};
constexpr SazonalidadeDemo kSazonalidadesDemo[] = {
    {"DOCES", 3, "PASCOA-"},
    {"BEBIDAS ALCOOLICAS", 2, "CARNAVAL-NATAL-"},
    {"BEBIDAS", 4, "CARNAVAL-"},
    {"MATINAIS", 4, "VOLTA AS AULAS-"},
    {"BISCOITOS", 4, "VOLTA AS AULAS-"},
    {"HIGIENE", 6, "DIA DAS MAES-"},
    {"DESCARTAVEIS", 3, "FESTA JUNINA-NATAL-"},
    {"ENLATADOS", 5, "NATAL-"},
    {"ACOUGUE", 5, "NATAL-"},
};

// The season text of the k-th product of a group.
QVariant sazonalidadeDemo(const char* grupo, int k) {
    for (const SazonalidadeDemo& s : kSazonalidadesDemo)
        if (qstrcmp(s.grupo, grupo) == 0 && k % s.cada == 0)
            return QString::fromLatin1(s.sazonalidade);
    return QString();
}

// Fixed seed: every demo store holds the same catalogue.
constexpr std::mt19937::result_type kSemente = 20261213;

class SorteioCatalogo {
public:
    // A whole number from a to b, both included. Only the engine's own output is used, which
    // the standard fixes, so the catalogue is the same whatever library builds it.
    int entre(int a, int b) { return a + static_cast<int>(gerador_() % (b - a + 1)); }

private:
    std::mt19937 gerador_{kSemente};
};

// The two check digits of a CNPJ whose first twelve digits are given.
QString cnpj(const QString& doze) {
    QString numero = doze;
    numero += digitoModulo11(numero);
    numero += digitoModulo11(numero);
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(numero.mid(0, 2), numero.mid(2, 3), numero.mid(5, 3), numero.mid(8, 4),
             numero.mid(12, 2));
}

// Every description a group's word lists make, in an order drawn once: the k-th product of the
// group takes the k-th, so descriptions repeat only when a catalogue outgrows the lists.
struct Descricoes {
    struct Opcao {
        QString descricao;
        int custoMin; // cents; the larger sizes of a kind cost more
        int custoMax;
    };
    std::vector<Opcao> opcoes;

    Descricoes(const Grupo& g, SorteioCatalogo& sorteio) {
        const QStringList marcas = QString::fromLatin1(g.marcas).split('|');
        QSet<QString> vistas;
        for (const Base& b : g.bases) {
            const QString nome = QString::fromLatin1(b.nome);
            const QStringList tamanhos =
                g.pesado ? QStringList{QString()} : QString::fromLatin1(b.tamanhos).split('|');
            for (const QString& variante : QString::fromLatin1(b.variantes).split('|')) {
                for (const QString& marca : marcas) {
                    for (int t = 0; t < tamanhos.size(); ++t) {
                        const QString& tamanho = tamanhos.at(t);
                        const int faixa = (b.custoMax - b.custoMin) / int(tamanhos.size());
                        QString d = QStringList{nome, variante, marca, tamanho}.join(' ').trimmed();
                        if (d.size() > 40)
                            d = QStringList{nome, marca, tamanho}.join(' ').trimmed().left(40);
                        if (!vistas.contains(d)) {
                            vistas.insert(d);
                            opcoes.push_back(
                                {d, b.custoMin + faixa * t, b.custoMin + faixa * (t + 1)});
                        }
                    }
                }
            }
        }
        for (int i = int(opcoes.size()) - 1; i > 0; --i)
            std::swap(opcoes[i], opcoes[sorteio.entre(0, i)]);
    }
    const Opcao& produto(int k) const { return opcoes.at(k % opcoes.size()); }
};

// Cents ending in 9, the way shelf prices are set.
qint64 precoDePrateleira(qint64 centavos) {
    return centavos / 10 * 10 + 9;
}

// The markup of a price over the cost, in percent with three decimals.
double markup(qint64 preco, qint64 custo) {
    return std::round(static_cast<double>(preco - custo) * 100000.0 / custo) / 1000.0;
}

void gravarRegistros(Database& db) {
    gravarNcmDemo(db);
    for (int n = 1; n <= 12; ++n) {
        const Aliquota& a = kAliquotas[n - 1];
        db.exec(QStringLiteral("UPDATE ALIQUOTA SET CORRESPONDENTE = ?, DESCRICAO = ?, CFOP = ?, "
                               "CST = ?, CSOSN = ?, ORIGEM = '0' WHERE SEQUENCIA = ?"),
                {QString::fromLatin1(a.correspondente), QString::fromLatin1(a.descricao),
                 QString::fromLatin1(a.cfop), QString::fromLatin1(a.cst),
                 QString::fromLatin1(a.csosn), n});
    }
    // The default taxes the new-product register offers, as the tax-situation window keeps them.
    db.exec(QStringLiteral("INSERT INTO IMPOSTOS (PIS, COFINS, IPI, CFOP, GENERO, CEST, NCM) "
                           "VALUES ('1.65', '7.6', '0', '5102', '00', '', '10063021')"));
    for (int i = 0; i < 20; ++i)
        db.exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                {i + 1, QString::fromLatin1(kGrupos[i].descricao)});
    for (int i = 0; i < 10; ++i) {
        const FornecedorCatalogo& f = kFornecedores[i];
        db.exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC, "
                               "telefone, contato) VALUES (?, ?, ?, ?, ?, ?)"),
                {i + 1, QString::fromLatin1(f.razaoSocial), QString::fromLatin1(f.fantasia),
                 cnpj(QStringLiteral("%1%2").arg(13572468 + 1111 * i).arg(QStringLiteral("0001"))),
                 QStringLiteral("(11) 3%1-%2").arg(200 + 37 * i).arg(4100 + 583 * i),
                 QString::fromLatin1(f.contato)});
    }
    int sequencia = 0;
    for (const char* m : kMotivos)
        db.exec(
            QStringLiteral("INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES (?, ?)"),
            {++sequencia, QString::fromLatin1(m)});
    sequencia = 0;
    for (const char* s : kSazonalidades)
        db.exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                               "VALUES (?, ?)"),
                {++sequencia, QString::fromLatin1(s)});
}

} // namespace

void gerarCatalogoDemo(Database& db, int produtos, const QDate& hoje) {
    // Room for the whole catalogue and its indexes.
    db.reservarMemoria(256);
    Transaction t(db);
    gravarRegistros(db);
    // The look-up indexes are cheaper built once over the whole catalogue than kept up row by
    // row; the product schema puts them back below.
    for (const char* indice :
         {"PRODUTOS_DESCRICAO", "PRODUTOS_ABREVIADA", "PRODUTOS_GRUPO", "PRODUTOS_FORNECEDOR"})
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(indice)));

    // Each row is written once, whole: what is the same for every product is part of the
    // statement, and nothing is updated afterwards but the change flags.
    InsercaoEmLotes insert(
        db,
        QStringLiteral(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
            "ESTOQUEATUAL, ESTOQUEMINIMO, PRECOCOMPRA, PRECOVENDA, PERCENTUALLUCRO, SALAO, "
            "DEPOSITO, DATAULTIMACOMPRA, ESTOQUE_DE_SEGURANCA, DESCRICAOABREVIADA, "
            "ULTPRECOCUSTO, ULTPRECOVENDA, UNIDADE, SITUACAOTRIBUTARIA, GENERO, CFOP, NCM, "
            "PROMOCAOATIVA, PRECOPROMOCAO, INICIOPROMOCAO, DATAPROMOCAO1, DATAPROMOCAO2, METODO, "
            "ETIQUETAS, PROMOCAO, IMPRESSO, ETIQUETAGRANDE, UNIT1, PRECO2, USA_COMPOSICAO, "
            "NA_COMPOSICAO_BAIXEI, PIS, COFINS, IPI, ORIGEM, SAZONALIDADE) VALUES "),
        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, 2, 0, 0, 0, 0, 0, 0, 0, 0, '1.65', '7.6', '0', '0', ?)"),
        28, produtos);

    SorteioCatalogo sorteio;
    std::vector<Descricoes> descricoes;
    for (const Grupo& g : kGrupos)
        descricoes.emplace_back(g, sorteio);
    QStringList alterados;
    qint64 proximoPesado = 1;
    qint64 proximoItem[10] = {};
    const QString inicio = hoje.toString(Qt::ISODate);
    const QString fim = hoje.addDays(14).toString(Qt::ISODate);
    const QVariant nenhum(QMetaType::fromType<QString>());

    for (int i = 0; i < produtos; ++i) {
        const Grupo& g = kGrupos[i % 20];
        const Aliquota& aliquota = kAliquotas[g.situacao - 1];
        const Descricoes::Opcao& opcao = descricoes.at(i % 20).produto(i / 20);
        const QString& descricao = opcao.descricao;

        const int fornecedor = g.fornecedores[1] != 0 && sorteio.entre(0, 1) == 1
                                   ? g.fornecedores[1]
                                   : g.fornecedores[0];
        // Weighed goods carry the store's own codes beginning with 2; the others a maker's
        // Brazilian EAN-13 prefix 789 with the supplier's company number.
        const QString codigo =
            g.pesado ? QStringLiteral("2%1").arg(proximoPesado++, 11, 10, QLatin1Char('0'))
                     : QStringLiteral("789%1").arg((1000 + 97 * fornecedor) * 100000LL +
                                                       ++proximoItem[fornecedor - 1],
                                                   9, 10, QLatin1Char('0'));

        const qint64 custo = sorteio.entre(opcao.custoMin, opcao.custoMax);
        const int margem = g.pesado ? sorteio.entre(25, 60) : sorteio.entre(18, 45);
        const qint64 venda = precoDePrateleira(custo * (100 + margem) / 100);
        const double estoque = g.pesado                    ? sorteio.entre(0, 80000) / 1000.0
                               : sorteio.entre(1, 20) == 1 ? 0.0
                                                           : sorteio.entre(1, 240);
        const double deposito = g.pesado ? 0.0 : std::floor(estoque * 0.4);
        const double minimo = g.pesado ? sorteio.entre(2, 10) : sorteio.entre(5, 30);
        const int diasDaCompra = sorteio.entre(1, 60);
        // A few promotions running from today for two weeks.
        const bool promocao = sorteio.entre(1, 60) == 1;
        const qint64 precoPromocao = precoDePrateleira(venda * 90 / 100 - 10);

        insert.adicionar({codigo,
                          digito_ean13(codigo),
                          descricao,
                          QString::fromLatin1(kFornecedores[fornecedor - 1].fantasia),
                          QString::fromLatin1(g.descricao),
                          estoque,
                          minimo,
                          Money::fromCents(custo).toDb(),
                          Money::fromCents(venda).toDb(),
                          promocao ? markup(precoPromocao, custo) : markup(venda, custo),
                          estoque - deposito,
                          deposito,
                          hoje.addDays(-diasDaCompra).toString(Qt::ISODate),
                          std::floor(minimo / 2),
                          descricao.left(20),
                          Money::fromCents(custo).toDb(),
                          Money::fromCents(venda).toDb(),
                          g.pesado ? QStringLiteral("KG") : QStringLiteral("UN"),
                          QString::number(g.situacao),
                          QString::fromLatin1(aliquota.cst),
                          QString::fromLatin1(aliquota.cfop),
                          QString::fromLatin1(g.ncm),
                          promocao ? 1 : 0,
                          promocao ? Money::fromCents(precoPromocao).toDb() : Money().toDb(),
                          promocao ? QVariant(inicio) : nenhum,
                          promocao ? QVariant(inicio) : nenhum,
                          promocao ? QVariant(fim) : nenhum,
                          sazonalidadeDemo(g.descricao, i / 20)});

        // Some products changed since the last load, with labels due.
        if (sorteio.entre(1, 40) == 1) alterados << codigo;
    }

    criarEsquemaProdutos(db);
    InsercaoEmLotes marcar(db,
                           QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO IN (")
                               .arg(atribuicaoAlteracao(Alteracao::EtiquetasDevidas)),
                           QStringLiteral("?"), 1, alterados.size(), QStringLiteral(")"));
    for (const QString& codigo : alterados)
        marcar.valor(codigo);
    t.commit();
}

} // namespace kv
