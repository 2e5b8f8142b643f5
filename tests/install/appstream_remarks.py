# SPDX-License-Identifier: MIT
"""The remarks in a YAML report of appstreamcli, less the one the game's
metainfo earns on purpose: the developer is given both as AppStream 1.0's
<developer> and as the older <developer_name>, so that software centres old
and new name it. Validators older than 1.0 (Debian 12 has 0.16) do not know
<developer> yet and call it an unknown tag, at info level, and only that."""
import re


def _validator_version(report):
    found = re.search(r"^Validator: (\d+)\.", report, re.MULTILINE)
    return int(found[1]) if found else None


def remarks(report):
    """The issues of the report as (tag, hint, the issue's text) tuples."""
    issues = []
    for block in re.split(r"^- (?=tag:)", report, flags=re.MULTILINE)[1:]:
        tag = re.search(r"^tag: (\S+)", block)
        hint = re.search(r"^\s+hint: (.*)$", block, re.MULTILINE)
        issues.append((tag[1] if tag else "", hint[1].strip() if hint else "", "- " + block.strip()))
    return issues


def unexpected(report):
    """The report's remarks that are faults, as text; empty when it is clean."""
    version = _validator_version(report)
    kept = [text for tag, hint, text in remarks(report)
            if not (tag == "unknown-tag" and hint == "developer" and version is not None and version < 1)]
    return "\n".join(kept)
