#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>

// Base of every outside component. The original created them by programmatic identifier
// ("Library.Class"); we keep that shape so that a component that cannot be created simply
// stays absent and every user of it copes.
class Component {
public:
    virtual ~Component() = default;
};

// The programmatic identifiers of the six outside components, in registration order.
namespace ProgId {
inline const QString Face = QStringLiteral("TorvekFaceControll.c_mainForm");
inline const QString Surface = QStringLiteral("TorvekGraficControll.c_BtmMap");
inline const QString Md5 = QStringLiteral("TorvekMD5Controll.c_MD5");
inline const QString PluginHost = QStringLiteral("TorvekPluginModule.c_MainInit");
inline const QString WinHttp = QStringLiteral("TorvekWinHTTP.c_WinHTTP");
inline const QString WinInet = QStringLiteral("TorvekWinINET.c_API_WinInet");
} // namespace ProgId

// Creates components by programmatic identifier. Core registers what it can build; the UI
// layer adds the window face. Tests register fakes or leave identifiers out.
class ComponentFactory {
public:
    using Creator = std::function<std::unique_ptr<Component>()>;

    void Register(const QString &progId, Creator creator) {
        m_creators[progId] = std::move(creator);
    }
    void Unregister(const QString &progId) { m_creators.erase(progId); }
    bool CanCreate(const QString &progId) const { return m_creators.count(progId) != 0; }

    // Returns nullptr when the identifier is unknown or its creator fails.
    std::unique_ptr<Component> Create(const QString &progId) const;

    template <class T> std::unique_ptr<T> CreateAs(const QString &progId) const {
        std::unique_ptr<Component> c = Create(progId);
        if (auto *t = dynamic_cast<T *>(c.get())) {
            c.release();
            return std::unique_ptr<T>(t);
        }
        return nullptr;
    }

private:
    std::map<QString, Creator> m_creators;
};
