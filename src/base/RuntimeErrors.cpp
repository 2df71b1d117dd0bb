#include "base/RuntimeErrors.h"

namespace {

struct RuntimeErrorText {
    qint32 Number;
    const char16_t *Text;
};

constexpr RuntimeErrorText runtimeErrors[] = {
    {RuntimeError::InvalidCall, u"Недопустимый вызов процедуры или аргумент"},
    {RuntimeError::Overflow, u"Переполнение"},
    {RuntimeError::OutOfMemory, u"Не хватает памяти"},
    {RuntimeError::SubscriptOutOfRange, u"Индекс выходит за пределы допустимого диапазона"},
    {RuntimeError::DivisionByZero, u"Деление на ноль"},
    {RuntimeError::TypeMismatch, u"Несоответствие типа"},
    {RuntimeError::BadFileNameOrNumber, u"Неверное имя или номер файла"},
    {RuntimeError::FileNotFound, u"Файл не найден"},
    {RuntimeError::FileAlreadyOpen, u"Файл уже открыт"},
    {RuntimeError::DeviceIoError, u"Ошибка ввода/вывода устройства"},
    {RuntimeError::DiskFull, u"Диск заполнен"},
    {RuntimeError::InputPastEndOfFile, u"Ввод за концом файла"},
    {RuntimeError::PermissionDenied, u"Отказано в разрешении"},
    {RuntimeError::PathFileAccessError, u"Ошибка доступа к пути/файлу"},
    {RuntimeError::PathNotFound, u"Путь не найден"},
    {RuntimeError::ObjectNotSet, u"Не задана объектная переменная или переменная блока With"},
    {RuntimeError::InvalidUseOfNull, u"Недопустимое использование Null"},
    {RuntimeError::CannotCreateObject, u"Компонент ActiveX не может создать объект"},
    {RuntimeError::NoSuchPropertyOrMethod, u"Объект не поддерживает это свойство или метод"},
};

} // namespace

QString RuntimeErrorDescription(qint32 number) {
    for (const RuntimeErrorText &e : runtimeErrors) {
        if (e.Number == number)
            return QString::fromUtf16(e.Text);
    }
    return QStringLiteral("Ошибка, определяемая приложением или объектом");
}
