#pragma once

#include "update/port_lister.h"

// The ports the system reports, including ones another program holds.
class SystemPortLister : public PortLister {
public:
    QList<Port> EnumPorts() override;
};
