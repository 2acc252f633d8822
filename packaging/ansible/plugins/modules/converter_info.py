#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 Vexlor

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: converter_info
short_description: Reads what a CANopen / Ethernet converter holds, without writing
description:
  - Reads the device's configuration memory with C(TCP_48260_Update --read-config), which sends
    no write frame, and returns the SHA-256 of the image it holds and that configuration in
    fields.
  - With I(expected), also the differences field by field from the device to that configuration
    folder, in the words of C(SW48260 --diff); empty when the device holds it.
  - Never reports C(changed). Runs where the converters are reached, usually in a play with C(connection=local).
version_added: 1.0.0
author:
  - SW48260 maintainers (sw48260@vexlor.example)
extends_documentation_fragment:
  - vexlor.sw48260.converter
options:
  expected:
    description: A configuration folder to compare the device with.
    type: path
notes:
  - Supports C(check_mode); it reads in check mode too, since reading changes nothing.
seealso:
  - module: vexlor.sw48260.converter_update
'''

EXAMPLES = r'''
- name: What the converter holds
  vexlor.sw48260.converter_info:
    address: 10.0.4.21
  register: held

- name: Audit every converter against its configuration folder
  vexlor.sw48260.converter_info:
    address: "{{ converter_address }}"
    port: "{{ converter_port | default(2007) }}"
    expected: "{{ converter_config }}"
  register: audit
  failed_when: audit.differences | length > 0
'''

RETURN = r'''
sha256:
  description: The SHA-256 of the image the device holds; null when its memory holds none (erased, or not one of ours).
  returned: always
  type: str
  sample: 565834b4642a2c9ad3b6770abca1cfb10efe9d7bf07f39f6fcab35159d1ad97e
size:
  description: The size in bytes of that image; null when there is none.
  returned: always
  type: int
  sample: 2560
fields:
  description:
    - The configuration the image holds, C(ParGen.xml) its elements and values, C(rpdodef.xml) and
      C(Transmit_Pdo.xml) their rows; what the image does not hold (the mnemonics) is left out.
    - Null when the memory holds no image.
  returned: always
  type: dict
  sample: {ParGen.xml: {CAN_ID: '127', ETH_Port: '10001'}, rpdodef.xml: [{COB-ID: '385', Dimension: '8', TimeOut: '100'}]}
differences:
  description:
    - With I(expected), from the device to that folder, one entry a field or a row, as
      C(SW48260 --diff --json) gives them (C(kind), C(file), C(row), C(field), C(label), C(a)
      the device's value, C(b) the folder's, C(values), C(text)); empty when the same.
  returned: when I(expected) is given
  type: list
  elements: dict
same:
  description: With I(expected), whether the device holds that configuration.
  returned: when I(expected) is given
  type: bool
'''

import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vexlor.sw48260.plugins.module_utils.converter_programs import (
    DEVICE_ARGUMENTS, ProgramFailure, Programs)


def main():
    module = AnsibleModule(
        argument_spec=dict(DEVICE_ARGUMENTS, expected=dict(type='path')),
        supports_check_mode=True,
    )
    p = module.params
    programs = Programs(module)
    work = tempfile.mkdtemp(dir=module.tmpdir)
    result = dict(changed=False, sha256=None, size=None, fields=None)
    try:
        if p['expected']:
            programs.require_folder(p['expected'])
        memory = programs.read_device(p['address'], p['port'], work)
        held = programs.held_image(memory, work)
        if held:
            result.update(held)
        if p['expected']:
            result['differences'] = programs.differences(memory, p['expected'], '%s:%s' % (p['address'], p['port']))
            result['same'] = not result['differences']
    except ProgramFailure as e:
        module.fail_json(msg=str(e), **result)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
