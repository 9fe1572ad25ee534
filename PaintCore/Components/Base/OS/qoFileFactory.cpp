#include "qoFileFactory.h"

#include "qoFile.h"
#include "qoUtilInitializer.h"

namespace qoOS {

namespace {

class FileFactoryImpl : public FileFactory
{
public:
    std::unique_ptr<File> createFile(qoString::IString const& pathOrURL) override
    {
        std::unique_ptr<FileTransport> transport = createTransport(pathOrURL);
        if (!transport)
            return nullptr;
        return std::make_unique<File>(std::move(transport));
    }

    std::unique_ptr<FileTransport> createTransport(qoString::IString const& pathOrURL) override
    {
        for (FileTransportFactory* factory : m_factories)
            if (std::unique_ptr<FileTransport> transport = factory->create(pathOrURL))
                return transport;
        return m_local.create(pathOrURL);
    }

    void addTransportFactory(FileTransportFactory* factory) override { m_factories.append(factory); }

private:
    qo::vector<FileTransportFactory*> m_factories;
    LocalFileTransportFactory m_local;
};

// Registered with the foundation's start-up list; the factory itself still comes
// into being on the first getFileFactory() call.
class FileFactoryInitializer : public qoUtil::Initializer
{
public:
    FileFactoryInitializer() : qoUtil::Initializer(__FILE__) {}
    void initialize() override { FileFactory::getFileFactory(); }
};

FileFactoryInitializer sFileFactoryInitializer;

} // namespace

FileFactory* FileFactory::getFileFactory()
{
    // Never destroyed: files may still be made while other statics go down.
    static FileFactory* const sm_theOne = new FileFactoryImpl;
    return sm_theOne;
}

} // namespace qoOS
