#include "protocol/CodeTables.h"

#include "base/Numbers.h"

#include <cmath>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

template <std::size_t N> QString Lookup(const QString (&table)[N], int code, int first = 0) {
    const int index = code - first;
    if (index < 0 || index >= int(N))
        return {};
    return table[index];
}

// Adding zero turns a negative zero (a float remainder a hair below 0) into "0".
QString Whole(float value) {
    return QString::number(double(value + 0.0f), 'f', 0);
}

} // namespace

QString DurationText(float seconds) {
    float s = seconds;
    if (!(s >= 0.0f) || std::isinf(s))
        return u"-"_s;
    // Every step stays in single precision, as the times are kept.
    const float days = std::floor(s / 86400.0f);
    s = s - days * 86400.0f;
    const float hours = std::floor(s / 3600.0f);
    s = s - hours * 3600.0f;
    const float minutes = std::floor(s / 60.0f);
    const float rest = s - minutes * 60.0f;
    const float secs = float(RoundHalfEven(double(rest)));

    QString out;
    if (days > 0.0f)
        out = Whole(days) + u"д "_s;
    return out + Whole(hours) + u':' + Whole(minutes) + u':' + Whole(secs);
}

QString RaceName(int code) {
    static const QString names[] = {u"Гуманоиды"_s, u"Силикоиды"_s, u"Инсектоиды"_s,
                                    u"Плазмоиды"_s, u"Таргоны"_s,   u"Предтечи"_s};
    return Lookup(names, code, 1);
}

QString AtmosphereName(int code) {
    static const QString names[] = {u"Вакуум"_s, u"Кислородная"_s, u"Водородная"_s, u"Метановая"_s,
                                    u"Вакуум"_s};
    const QString name = Lookup(names, code);
    return name.isEmpty() ? u"неизвестна"_s : name;
}

QString FleetStateName(int code) {
    static const QString names[] = {
        u"на орбите"_s,     u"ожидает команду"_s, u"полет"_s,        u"нет топлива"_s,
        u"отмена"_s,        u"переработка"_s,     u"гиперполет"_s,   u"ждет заправки"_s,
        u"абордаж"_s,       u"патруль"_s,         u"ремонт"_s,       u"терраформинг"_s,
        u"Колонизация"_s,   u"буксир"_s,          u"бой"_s,          u"раскопки"_s,
        u"бегство с боя"_s, u"преобразов"_s,      u"-демон.маяка"_s, u"омоложение"_s};
    return Lookup(names, code);
}

QString FleetOwnerName(int code) {
    static const QString names[] = {u"Чужой флот"_s, u"Свой флот"_s};
    return Lookup(names, code);
}

QString FleetKindName(int code) {
    static const QString names[] = {u"Обычный флот"_s, u"Торговый флот"_s, u"Транзтный флот"_s,
                                    u"Торговый флот (1)"_s};
    return Lookup(names, code);
}

QString OrderName(int code) {
    static const QString names[] = {u"Полет"_s,
                                    u"Выгрузка груза"_s,
                                    u"Возврат на базу"_s,
                                    u"Загрузка"_s,
                                    u"Демонтаж"_s,
                                    u"Заправит флот"_s,
                                    u"Переработка"_s,
                                    u"Уровнять топливо"_s,
                                    u"Гиперполет"_s,
                                    u"Вывод маяка на орбиту"_s,
                                    u"Покупка гелия на маяке"_s,
                                    u"Абордаж"_s,
                                    u"Скинирование"_s,
                                    u"Патруль"_s,
                                    u"Терраформинг"_s,
                                    u"Колонизация"_s,
                                    u"Буксировка"_s,
                                    u"Погрузка"_s,
                                    u"Разр. план"_s,
                                    u"Раскопки"_s,
                                    u"Удалить"_s,
                                    u"Демонтаж маяка"_s,
                                    u"Задание"_s,
                                    u"Перегрузка"_s,
                                    u"Мобильный гипермаяк"_s};
    return Lookup(names, code, 1);
}

QString OrderParameterText(int, const QString &text) {
    return text;
}
