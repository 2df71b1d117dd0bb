/*
 * Makes up the names and descriptions that fill the world. Star, planet and fleet names are drawn
 * from the caller's generator, so the same generator state gives the same name, and a changed word
 * list changes the names that existing seeds produce. The two catalogues use no randomness: an
 * entry's number alone selects a base text and a series, and the two are joined into name and
 * description. The word lists are static locals, built on first use and shared by later calls.
 */
#include "Names.h"

using namespace Qt::Literals::StringLiterals;

namespace names {

namespace {

// The capitals inside the syllables have no effect on the result, since capitalised() lowers the
// whole word first. The order and length of the list do matter, because syllables are picked from
// it at random.
const QStringList &cyrillicSyllables() {
    static const QStringList list = {u"Ве"_s,   u"га"_s,  u"Ал"_s,   u"та"_s,  u"ир"_s,  u"Ка"_s,
                                     u"стор"_s, u"Ри"_s,  u"гель"_s, u"Зо"_s,  u"рин"_s, u"Ан"_s,
                                     u"тар"_s,  u"ес"_s,  u"Ми"_s,   u"ра"_s,  u"Бе"_s,  u"тель"_s,
                                     u"Ло"_s,   u"ан"_s,  u"Све"_s,  u"тан"_s, u"Дра"_s, u"кон"_s,
                                     u"Ор"_s,   u"ион"_s, u"Се"_s,   u"лен"_s, u"Ту"_s,  u"ман"_s};
    return list;
}

const QStringList &latinSyllables() {
    static const QStringList list = {u"Al"_s,  u"de"_s,  u"ba"_s, u"ran"_s, u"Ve"_s,  u"ga"_s,
                                     u"Si"_s,  u"ri"_s,  u"us"_s, u"Ca"_s,  u"pel"_s, u"la"_s,
                                     u"Pro"_s, u"cy"_s,  u"on"_s, u"Ry"_s,  u"gel"_s, u"Tau"_s,
                                     u"Mi"_s,  u"zar"_s, u"No"_s, u"va"_s,  u"Kor"_s, u"ta"_s};
    return list;
}

// Lowers everything before raising the first letter, as syllables bring capitals of their own into
// the middle of a word: "AlVe" becomes "Alve". An empty word is returned as it is, because it has
// no first letter to index.
QString capitalised(QString word) {
    word = word.toLower();
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return word;
}

// Joins two or three syllables, and the same one may come up twice. "Ка" and "стор" give "Кастор".
// The number of draws varies with the syllable count, which shifts whatever the caller draws next.
QString word(Rng &rng, const QStringList &syllables) {
    QString w;
    const int count = rng.range(2, 3);
    for (int i = 0; i < count; ++i)
        w += rng.pick(syllables);
    return capitalised(w);
}

// Tier 0 has an empty suffix, so the first model of a family carries the bare base name. The
// remainder keeps large tiers inside the list, but a negative tier would still give an invalid
// index.
const QString &tierSuffix(int tier) {
    static const QStringList suffixes = {QString(), u" (серия Б)"_s, u" (серия В)"_s,
                                         u" (серия Г)"_s, u" (серия Д)"_s};
    return suffixes.at(tier % suffixes.size());
}

// Runs parallel to tierSuffix(): the same tier selects the matching sentence, so both lists need
// the same length and order.
const QString &tierSentence(int tier) {
    static const QStringList sentences = {
        u"Базовая модель, проверенная временем."_s, u"Улучшенная модель с повышенным ресурсом."_s,
        u"Модель с облегчённой конструкцией и лучшим охлаждением."_s,
        u"Модель для опытных капитанов, дорогая в обслуживании."_s,
        u"Экспериментальная модель последнего поколения."_s};
    return sentences.at(tier % sentences.size());
}

// A catalogue text before the series is added; fromFamily() appends the suffix to the name and a
// sentence to the description.
struct Base {
    QString name;
    QString description;
};

// One family of catalogue entries: a base name in several series.
CatalogueEntry fromFamily(const QList<Base> &bases, int offset, int seriesPerBase) {
    // The quotient selects the base and the remainder the series. Engine 29 has offset 7, and with
    // five series per base that is base 1, tier 2: "Ионный двигатель (серия В)". The offset counts
    // from zero and must not be negative.
    const Base &base = bases.at((offset / seriesPerBase) % bases.size());
    const int tier = offset % seriesPerBase;
    return {base.name + tierSuffix(tier), base.description + u' ' + tierSentence(tier)};
}

} // namespace

// A word comes wholly from one alphabet, Cyrillic in 55 percent of cases, though the added tail
// may be in the other. Nothing here prevents two stars from getting the same name; the star's
// number is what tells them apart in the answers.
QString starName(Rng &rng) {
    static const QStringList greek = {u"Альфа"_s, u"Бета"_s,  u"Гамма"_s, u"Дельта"_s,
                                      u"Prime"_s, u"Major"_s, u"Minor"_s};
    const bool cyrillic = rng.percent(55);
    QString name = word(rng, cyrillic ? cyrillicSyllables() : latinSyllables());
    // One draw out of ten decides the tail: 0 and 1 add a word from the list, 2 and 3 a number,
    // and the remaining six leave the name bare.
    const int tail = rng.below(10);
    if (tail < 2)
        name += u' ' + rng.pick(greek);
    else if (tail < 4)
        name += u' ' + QString::number(rng.range(2, 99));
    return name;
}

// Seven times out of ten the name is from the fixed list, otherwise it is built from Cyrillic
// syllables. Planets can share a name.
QString planetName(Rng &rng) {
    static const QStringList fixed = {u"Терра"_s,    u"Новый Дом"_s, u"Эдем"_s,   u"Аврора"_s,
                                      u"New Hope"_s, u"Цитадель"_s,  u"Гавань"_s, u"Bastion"_s,
                                      u"Рассвет"_s,  u"Колония"_s,   u"Oasis"_s,  u"Заря"_s};
    return rng.percent(70) ? rng.pick(fixed) : word(rng, cyrillicSyllables());
}

// Nicks are compared without regard to case when mail is sent, so two entries must differ in more
// than their capitals.
const QStringList &otherNicks() {
    static const QStringList nicks = {
        u"Torvald"_s, u"Звездочёт"_s, u"Nebula"_s,  u"Аргон"_s,    u"Kassandra"_s, u"Викинг"_s,
        u"Draco"_s,   u"Комета"_s,    u"Orion77"_s, u"Странник"_s, u"Vortex"_s,    u"Барон"_s,
        u"Selena"_s,  u"Пират"_s,     u"Hawk"_s,    u"Мираж"_s,    u"Quasar"_s,    u"Гроза"_s,
        u"Lynx"_s,    u"Феникс"_s,    u"Zenith"_s,  u"Сириус"_s,   u"Tempest"_s,   u"Крот"_s,
        u"Raven"_s,   u"Атаман"_s,    u"Polaris"_s, u"Ледокол"_s,  u"Spectre"_s,   u"Волна"_s};
    return nicks;
}

QString fleetName(Rng &rng, int kind) {
    static const QStringList warNames = {u"Патруль"_s,      u"Эскадра"_s,  u"Авангард"_s,
                                         u"Strike Group"_s, u"Разведка"_s, u"Гвардия"_s};
    static const QStringList tradeNames = {u"Караван"_s, u"Конвой"_s, u"Torgovets"_s,
                                           u"Грузовой поток"_s};
    // Kinds 1 and 3 take trade names, and any other value falls back to the war names. The number
    // that follows makes repeats rarer but does not rule them out.
    const QStringList &list = kind == 1 || kind == 3 ? tradeNames : warNames;
    return rng.pick(list) + u' ' + QString::number(rng.range(1, 40));
}

// Finds the family whose number range holds the component and turns the number into an offset
// within it. The ranges in the header follow each other without gaps from 1 to 150, and each is
// exactly as long as its bases times its series. A base added or removed here therefore needs its
// range changed as well, or entries would repeat or never appear.
CatalogueEntry component(int number) {
    static const QList<Base> hulls = {
        {u"Лёгкий корпус"_s, u"Корпус для быстрых кораблей поддержки."_s},
        {u"Средний корпус"_s, u"Универсальный корпус боевых кораблей."_s},
        {u"Тяжёлый корпус"_s, u"Бронированный корпус линейных кораблей."_s},
        {u"Корпус разведчика"_s, u"Малый корпус с низкой заметностью."_s},
        {u"Корпус транспорта"_s, u"Вместительный корпус грузовых кораблей."_s}};
    static const QList<Base> engines = {
        {u"Химический двигатель"_s, u"Простой двигатель на жидком топливе."_s},
        {u"Ионный двигатель"_s, u"Экономичный двигатель для долгих перелётов."_s},
        {u"Плазменный двигатель"_s, u"Мощный двигатель, расходует много гелия."_s},
        {u"Термоядерный двигатель"_s, u"Двигатель на синтезе гелия-3."_s},
        {u"Гравитационный двигатель"_s, u"Двигатель, искривляющий пространство."_s}};
    static const QList<Base> weapons = {
        {u"Лазерная пушка"_s, u"Точное оружие ближнего боя."_s},
        {u"Плазменная пушка"_s, u"Оружие, прожигающее броню."_s},
        {u"Ракетная установка"_s, u"Залповое оружие дальнего боя."_s},
        {u"Рельсотрон"_s, u"Магнитный ускоритель снарядов."_s},
        {u"Ионный излучатель"_s, u"Выводит из строя щиты противника."_s},
        {u"Торпедный аппарат"_s, u"Тяжёлые торпеды против крупных целей."_s},
        {u"Импульсный лазер"_s, u"Скорострельное оружие против малых кораблей."_s}};
    static const QList<Base> modules = {
        {u"Генератор щита"_s, u"Защищает корабль энергетическим полем."_s},
        {u"Грузовой отсек"_s, u"Увеличивает грузоподъёмность корабля."_s},
        {u"Топливный бак"_s, u"Запас гелия для дальних перелётов."_s},
        {u"Сканер"_s, u"Обнаруживает флоты и планеты на расстоянии."_s},
        {u"Ремонтный модуль"_s, u"Чинит повреждения прямо в полёте."_s},
        {u"Модуль маскировки"_s, u"Скрывает корабль от сканеров."_s}};
    static const QList<Base> research = {
        {u"Наноматериалы"_s, u"Прочные и лёгкие материалы для корпусов."_s},
        {u"Сверхпроводники"_s, u"Снижают потери энергии в двигателях."_s},
        {u"Квантовые вычисления"_s, u"Ускоряют все исследования."_s},
        {u"Добыча гелия-3"_s, u"Повышает добычу топлива на планетах."_s},
        {u"Биотехнологии"_s, u"Увеличивают рост населения."_s},
        {u"Антиматерия"_s, u"Источник энергии для новейшего оружия."_s},
        {u"Терраформирование"_s, u"Позволяет изменять атмосферу планет."_s},
        {u"Астронавигация"_s, u"Сокращает время перелётов."_s},
        {u"Кибернетика"_s, u"Автоматизирует производство."_s},
        {u"Гиперпространственная физика"_s, u"Основа гиперполётов и маяков."_s},
        {u"Криогеника"_s, u"Позволяет хранить грузы без потерь."_s},
        {u"Нейросети"_s, u"Улучшают управление флотами."_s},
        {u"Композитная броня"_s, u"Повышает живучесть кораблей."_s}};
    static const QStringList researchTiers = {QString(), u" II"_s, u" III"_s};

    if (number == Materials)
        return {u"Материалы"_s, u"Сырьё для строительства и сборки."_s};
    // Hulls are numbered across the five bases first and then by series, while fromFamily()
    // expects all series of one base together, so the offset is rearranged. Number 8 is 6 past the
    // first hull: 6 % 5 * 4 + 6 / 5 = 5, which is base 1, tier 1, "Средний корпус (серия Б)".
    if (number >= FirstHull && number <= LastHull)
        return fromFamily(hulls, (number - FirstHull) % 5 * 4 + (number - FirstHull) / 5, 4);
    // From here on numbers run through the five series of one base before the next base starts, so
    // no rearranging is needed: 22 to 26 are all the first engine.
    if (number >= FirstEngine && number <= LastEngine)
        return fromFamily(engines, number - FirstEngine, 5);
    if (number >= FirstWeapon && number <= LastWeapon)
        return fromFamily(weapons, number - FirstWeapon, 5);
    if (number >= FirstModule && number <= LastModule)
        return fromFamily(modules, number - FirstModule, 5);
    if (number >= FirstResearch && number <= LastResearch) {
        // Research has three steps per subject, marked by numerals instead of series. Number 117
        // has offset 5, so it is subject 1 at step 3: "Сверхпроводники III".
        const int offset = number - FirstResearch;
        const Base &base = research.at(offset / 3 % research.size());
        return {base.name + researchTiers.at(offset % 3),
                base.description + u" Ступень исследования: "_s + QString::number(offset % 3 + 1) +
                    u'.'};
    }
    // Numbers outside the catalogue, zero and negatives included, get an entry with empty texts.
    return {};
}

CatalogueEntry building(int number) {
    static const QList<Base> bases = {
        {u"Шахта"_s, u"Добывает материалы из недр планеты."_s},
        {u"Гелиевый экстрактор"_s, u"Извлекает гелий-3 из атмосферы."_s},
        {u"Электростанция"_s, u"Снабжает колонию энергией."_s},
        {u"Солнечная электростанция"_s, u"Дешёвая энергия у ярких звёзд."_s},
        {u"Термоядерный реактор"_s, u"Много энергии, но нужен гелий."_s},
        {u"Жилой комплекс"_s, u"Увеличивает предел населения."_s},
        {u"Биокупол"_s, u"Защищённая среда для жизни на враждебных планетах."_s},
        {u"Гидропонная ферма"_s, u"Кормит население колонии."_s},
        {u"Завод комплектующих"_s, u"Собирает комплектующие для кораблей."_s},
        {u"Судоверфь"_s, u"Строит корабли по проектам конструкторского бюро."_s},
        {u"Орбитальная верфь"_s, u"Строит тяжёлые корабли на орбите."_s},
        {u"Научная лаборатория"_s, u"Ведёт исследования."_s},
        {u"Исследовательский институт"_s, u"Ускоряет сложные исследования."_s},
        {u"Склад"_s, u"Хранит материалы и комплектующие."_s},
        {u"Космопорт"_s, u"Принимает торговые корабли."_s},
        {u"Торговая биржа"_s, u"Позволяет торговать с другими игроками."_s},
        {u"Банк"_s, u"Приносит доход в кредитах."_s},
        {u"Казармы"_s, u"Готовят десант для абордажа."_s},
        {u"Щитовой генератор"_s, u"Прикрывает планету от орбитальных ударов."_s},
        {u"Зенитная батарея"_s, u"Сбивает малые корабли на орбите."_s},
        {u"Ракетная шахта"_s, u"Наносит удары по флотам на орбите."_s},
        {u"Радарная станция"_s, u"Видит флоты, идущие к планете."_s},
        {u"Центр связи"_s, u"Поддерживает гиперсвязь с альянсом."_s},
        {u"Госпиталь"_s, u"Снижает потери населения."_s},
        {u"Университет"_s, u"Готовит учёных для лабораторий."_s},
        {u"Администрация"_s, u"Управляет колонией, повышает доходы."_s},
        {u"Перерабатывающий завод"_s, u"Перерабатывает обломки в материалы."_s},
        {u"Металлургический комбинат"_s, u"Выплавляет сплавы для корпусов."_s},
        {u"Химический завод"_s, u"Производит топливо и взрывчатку."_s},
        {u"Станция терраформирования"_s, u"Медленно меняет климат планеты."_s}};
    // Checked before the subtraction below, since 0 would become offset -1 and with it a negative
    // tier.
    if (number < 1 || number > CatalogueSize)
        return {};
    // Thirty bases in five series fill the 150 entries exactly. Number 7 has offset 6, which is
    // base 1, tier 1: "Гелиевый экстрактор (серия Б)".
    return fromFamily(bases, number - 1, 5);
}

} // namespace names
