/*
 * Keeps the folder of the last brush-set file in a user preference and clears it on a settings
 * reset, while the file prompts themselves are left to the platform's subclass, which theOne()
 * creates.
 */
#include "TpBrushPersistenceHandler.h"

#include <QFileInfo>

#include "TpCocoaBrushPersistenceHandler.h"
#include "TpQt.h"
#include "qoPersistentData.h"
#include "qoUserPreferenceTypes.h"

TpBrushPersistenceHandler& TpBrushPersistenceHandler::theOne()
{
    static TpCocoaBrushPersistenceHandler theOne;
    return theOne;
}

TpBrushPersistenceHandler::TpBrushPersistenceHandler()
    : m_lastDirectory(qoUserPreferenceString::sCreate(kLastDirectoryKey, qoString::IString(), 0))
{
    // Paired with the revoke in the destructor, so that no reset is sent to a destroyed handler.
    qoPersistentData::registerResetHandler(this);
}

TpBrushPersistenceHandler::~TpBrushPersistenceHandler()
{
    qoPersistentData::revokeResetHandler(this);
}

qoString::IString TpBrushPersistenceHandler::getLastBrushFileDirectory() const
{
    return *m_lastDirectory;
}

void TpBrushPersistenceHandler::setLastBrushFileDirectory(const qoString::IString& folder)
{
    *m_lastDirectory = folder;
}

void TpBrushPersistenceHandler::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The type is tested as bits: with kResetSettings at 8, a type of 12 clears the folder and 4
    // leaves it.
    if (type & kResetSettings)
        *m_lastDirectory = qoString::IString();
}

void TpBrushPersistenceHandler::rememberFolderOf(const qoString::IString& path)
{
    setLastBrushFileDirectory(TpQt::asIString(QFileInfo(TpQt::asQString(path)).absolutePath()));
}
