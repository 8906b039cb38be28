/*
 * Gives callers a registry accessor whose work is done by the object behind d_ptr: the registry
 * methods pass their arguments on unchanged and return its answer. The constructor is the one
 * place here that picks the platform class; after that, calls go through the abstract
 * ZrRegistryOperationPrivate. The stored root, path and access and the key held live in that
 * object, so its rules on call order are the rules of this class too. A method added to the
 * interface needs a forwarder here and a counterpart in the private classes.
 */
#include "ZrRegistryOperation.h"

#include "ZrRegistryOperationPrivateWindows.h"

ZrRegistryOperation::ZrRegistryOperation()
    : ZrRegistryOperation(HKEY_CURRENT_USER, QString(), KEY_READ)
{
}

// Opens no key, so a bad root or path shows only in the first call that needs the key. The Windows
// object is later deleted through its base class pointer, which the virtual destructor of the base
// allows.
ZrRegistryOperation::ZrRegistryOperation(WinKeyRoot root, const QString &path, WinAccessType access)
    : d_ptr(std::make_unique<ZrRegistryOperationPrivateWindows>(root, path, access))
{
}

// Defaulted here and not in the header, because unique_ptr can delete a ZrRegistryOperationPrivate
// only where that type is complete. Destroying d_ptr also closes the key held.
ZrRegistryOperation::~ZrRegistryOperation() = default;

std::shared_ptr<ZrRegistryOperation> ZrRegistryOperation::create(WinKeyRoot root, const QString &path,
                                                                 WinAccessType access)
{
    return std::make_shared<ZrRegistryOperation>(root, path, access);
}

void ZrRegistryOperation::end()
{
    d_ptr->end();
}

// Ownership stays with d_ptr; the pointer is valid only while this operation exists and must not
// be deleted.
ZrRegistryOperationPrivate *ZrRegistryOperation::d_func()
{
    return d_ptr.get();
}

const ZrRegistryOperationPrivate *ZrRegistryOperation::d_func() const
{
    return d_ptr.get();
}

// False means the key could not be opened under the new root, yet the new root stays stored for
// later calls.
bool ZrRegistryOperation::setKeyRoot(WinKeyRoot root)
{
    return d_ptr->setKeyRoot(root);
}

bool ZrRegistryOperation::setAccessType(WinAccessType access)
{
    return d_ptr->setAccessType(access);
}

bool ZrRegistryOperation::setPrivileg(const wchar_t *name)
{
    return d_ptr->setPrivileg(name);
}

bool ZrRegistryOperation::setPrivilegs(QList<const wchar_t *> names)
{
    return d_ptr->setPrivilegs(names);
}

bool ZrRegistryOperation::setPath(WinKeyRoot root, const QString &path)
{
    return d_ptr->setPath(root, path);
}

// Sets the path that the overloads without a path argument use from now on.
bool ZrRegistryOperation::setPath(const QString &path)
{
    return d_ptr->setPath(path);
}

bool ZrRegistryOperation::backup(const QString &file)
{
    return d_ptr->backup(file);
}

bool ZrRegistryOperation::restore(const QString &file)
{
    return d_ptr->restore(file);
}

ZrIRegistry::IRegValue ZrRegistryOperation::read(const QString &key)
{
    return d_ptr->read(key);
}

// Makes the key at path the one held but leaves the stored path alone, so a later read(key) goes
// back to the stored path.
ZrIRegistry::IRegValue ZrRegistryOperation::read(const QString &path, const QString &key)
{
    return d_ptr->read(path, key);
}

QString ZrRegistryOperation::readString(const QString &key)
{
    return d_ptr->readString(key);
}

QString ZrRegistryOperation::readString(const QString &path, const QString &key)
{
    return d_ptr->readString(path, key);
}

QStringList ZrRegistryOperation::readStringExpanded(const QString &key)
{
    return d_ptr->readStringExpanded(key);
}

QStringList ZrRegistryOperation::readStringExpanded(const QString &path, const QString &key)
{
    return d_ptr->readStringExpanded(path, key);
}

QStringList ZrRegistryOperation::readStringMultiRow(const QString &key)
{
    return d_ptr->readStringMultiRow(key);
}

QStringList ZrRegistryOperation::readStringMultiRow(const QString &path, const QString &key)
{
    return d_ptr->readStringMultiRow(path, key);
}

int ZrRegistryOperation::readInt32(const QString &key)
{
    return d_ptr->readInt32(key);
}

int ZrRegistryOperation::readInt32(const QString &path, const QString &key)
{
    return d_ptr->readInt32(path, key);
}

qint64 ZrRegistryOperation::readInt64(const QString &key)
{
    return d_ptr->readInt64(key);
}

qint64 ZrRegistryOperation::readInt64(const QString &path, const QString &key)
{
    return d_ptr->readInt64(path, key);
}

QByteArray ZrRegistryOperation::readBinary(const QString &key)
{
    return d_ptr->readBinary(key);
}

QByteArray ZrRegistryOperation::readBinary(const QString &path, const QString &key)
{
    return d_ptr->readBinary(path, key);
}

QString ZrRegistryOperation::readDefault()
{
    return d_ptr->readDefault();
}

QString ZrRegistryOperation::readDefault(const QString &path)
{
    return d_ptr->readDefault(path);
}

// The type, not the kind of QVariant passed, decides how the value is converted and stored.
bool ZrRegistryOperation::write(const QString &key, const QVariant &value, WinValueType type)
{
    return d_ptr->write(key, value, type);
}

bool ZrRegistryOperation::write(const QString &path, const QString &key, const QVariant &value, WinValueType type)
{
    return d_ptr->write(path, key, value, type);
}

bool ZrRegistryOperation::writeString(const QString &key, const QString &value)
{
    return d_ptr->writeString(key, value);
}

bool ZrRegistryOperation::writeString(const QString &path, const QString &key, const QString &value)
{
    return d_ptr->writeString(path, key, value);
}

bool ZrRegistryOperation::writeStringExpanded(const QString &key, const QStringList &value)
{
    return d_ptr->writeStringExpanded(key, value);
}

bool ZrRegistryOperation::writeStringExpanded(const QString &path, const QString &key, const QStringList &value)
{
    return d_ptr->writeStringExpanded(path, key, value);
}

bool ZrRegistryOperation::writeStringMultiRow(const QString &key, const QStringList &value)
{
    return d_ptr->writeStringMultiRow(key, value);
}

bool ZrRegistryOperation::writeStringMultiRow(const QString &path, const QString &key, const QStringList &value)
{
    return d_ptr->writeStringMultiRow(path, key, value);
}

bool ZrRegistryOperation::writeInt32(const QString &key, const int &value)
{
    return d_ptr->writeInt32(key, value);
}

bool ZrRegistryOperation::writeInt32(const QString &path, const QString &key, const int &value)
{
    return d_ptr->writeInt32(path, key, value);
}

bool ZrRegistryOperation::writeInt64(const QString &key, const qint64 &value)
{
    return d_ptr->writeInt64(key, value);
}

bool ZrRegistryOperation::writeInt64(const QString &path, const QString &key, const qint64 &value)
{
    return d_ptr->writeInt64(path, key, value);
}

bool ZrRegistryOperation::writeBinary(const QString &key, const QByteArray &value)
{
    return d_ptr->writeBinary(key, value);
}

bool ZrRegistryOperation::writeBinary(const QString &path, const QString &key, const QByteArray &value)
{
    return d_ptr->writeBinary(path, key, value);
}

bool ZrRegistryOperation::writeDefault(const QString &value)
{
    return d_ptr->writeDefault(value);
}

bool ZrRegistryOperation::writeDefault(const QString &path, const QString &value)
{
    return d_ptr->writeDefault(path, value);
}

bool ZrRegistryOperation::removeKey(const QString &key)
{
    return d_ptr->removeKey(key);
}

// After read("B", "x"), an empty path here deletes the value from "B", while removeKey(key)
// deletes it from the stored path.
bool ZrRegistryOperation::removeKey(const QString &path, const QString &key)
{
    return d_ptr->removeKey(path, key);
}

// The path counts from the stored root, not from the stored path; one that names only the root is
// refused with false.
bool ZrRegistryOperation::removePath(const QString &path)
{
    return d_ptr->removePath(path);
}
