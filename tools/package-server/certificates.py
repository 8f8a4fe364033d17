"""Certificates for the local package server, made with the openssl command: a CA and a server
certificate it signs for 127.0.0.1 and localhost, or a lone self-signed server certificate for the
same names that nothing trusts. Keys are P-256, which are made in milliseconds."""

import secrets
import ssl
import subprocess
import tempfile
from pathlib import Path

CA_CERTIFICATE = "ca.pem"
SERVER_CERTIFICATE = "server.pem"
SERVER_KEY = "server.key"
VALID_DAYS = "30"
NEW_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]

OPENSSL_CONFIG = """\
[req]
distinguished_name = subject
prompt = no

[subject]
CN = replaced by -subj

[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash

[server]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
"""


def _openssl(work: Path, *arguments: str) -> None:
    result = subprocess.run(["openssl", *arguments], cwd=work, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"openssl {arguments[0]} failed in {work}: {result.stderr.strip()}")


def _write_config(work: Path) -> str:
    config = work / "openssl.cnf"
    config.write_text(OPENSSL_CONFIG)
    return str(config)


def make_authority_and_server(folder: Path) -> None:
    """Writes ca.pem, server.pem and server.key into `folder`; the CA's key is thrown away."""
    folder = folder.resolve()  # openssl runs in a scratch folder
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch)
        config = _write_config(work)
        _openssl(work, "req", "-x509", *NEW_KEY, "-config", config, "-extensions", "authority",
                 "-subj", "/CN=Velmo Pixo test CA", "-days", VALID_DAYS,
                 "-keyout", "ca.key", "-out", str(folder / CA_CERTIFICATE))
        _openssl(work, "req", "-new", *NEW_KEY, "-config", config, "-subj", "/CN=localhost",
                 "-keyout", str(folder / SERVER_KEY), "-out", "server.csr")
        _openssl(work, "x509", "-req", "-in", "server.csr", "-days", VALID_DAYS,
                 "-CA", str(folder / CA_CERTIFICATE), "-CAkey", "ca.key",
                 "-set_serial", f"0x{secrets.randbits(63):x}",
                 "-extfile", config, "-extensions", "server",
                 "-out", str(folder / SERVER_CERTIFICATE))


def untrusted_server_context() -> ssl.SSLContext:
    """A server context whose certificate names 127.0.0.1 and localhost but is signed by itself."""
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch)
        config = _write_config(work)
        _openssl(work, "req", "-x509", *NEW_KEY, "-config", config, "-extensions", "server",
                 "-subj", "/CN=localhost", "-days", VALID_DAYS,
                 "-keyout", SERVER_KEY, "-out", SERVER_CERTIFICATE)
        return server_context(work)


def server_context(folder: Path) -> ssl.SSLContext:
    certificate, key = folder / SERVER_CERTIFICATE, folder / SERVER_KEY
    for needed in (certificate, key):
        if not needed.is_file():
            raise FileNotFoundError(f"no {needed.name} in {folder} (make one with --make-cert)")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context
