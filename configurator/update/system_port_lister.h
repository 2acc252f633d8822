#pragma once

#include "update/port_lister.h"

// The ports the system reports, including ones another program holds.
class System_Port_Lister : public Port_Lister {
public:
    QList<Port> EnumPorts() override;
};
