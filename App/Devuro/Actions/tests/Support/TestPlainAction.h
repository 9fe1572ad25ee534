#pragma once

#include <string>

#include "ReusedAddress.h"
#include "qoAction.h"
#include "qoDictionary.h"

// A plain action of the tests, registered as "TestPlainAction".  Its
// properties are whatever dictionary it is given, kept as they are; three keys
// steer it: "label" names it in the log, "seconds" is how long performing it
// takes on the manual clock, and "fails" true makes it report failure.  It
// logs "perform <label>" and "destroy <label>".
class TestPlainAction : public qoAction, public ReusedAddress
{
public:
    static const char* const kTypeName;

    explicit TestPlainAction(const std::string& label = std::string());
    ~TestPlainAction() override;

    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    void setProperties(qoDictionary* properties) override;
    bool performAction() override;
    qoDictionary* properties() override;
    qoString::CString stringName() const override;

    // The kept dictionary, to put values into.
    qoDictionary& values() { return *m_values; }
    std::string label() const;

private:
    qoValueOwner<qoDictionary> m_values;
};
