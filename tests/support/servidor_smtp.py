#!/usr/bin/env python3
"""A real SMTP server on 127.0.0.1 for the mail tests (aiosmtpd).

Prints "PORTA <n>" once it listens, then keeps every message it accepts in the given
folder: N.eml (the bytes received), N.json (the envelope and the message as Python's
mail reader parses it) and N-anexo-K.bin (each attachment decoded). It stops on SIGTERM
or when its standard input closes.
"""
import argparse
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import sys
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Guarda:
    def __init__(self, pasta, recusar):
        self.pasta = pasta
        self.recusar = recusar
        self.numero = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().endswith(self.recusar):
            return "550 5.1.1 <%s>: caixa postal inexistente" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        base = os.path.join(self.pasta, str(self.numero))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        partes = []
        k = 0
        for parte in msg.walk():
            if parte.is_multipart():
                continue
            info = {
                "tipo": parte.get_content_type(),
                "charset": parte.get_content_charset(),
                "codificacao": parte.get("Content-Transfer-Encoding", ""),
                "arquivo": parte.get_filename(),
            }
            if parte.get_content_maintype() == "text":
                info["texto"] = parte.get_content()
            else:
                k += 1
                with open("%s-anexo-%d.bin" % (base, k), "wb") as f:
                    f.write(parte.get_payload(decode=True))
            partes.append(info)
        dados = {
            "de": envelope.mail_from,
            "para": envelope.rcpt_tos,
            "login": session.authenticated and session.auth_data.login.decode("utf-8"),
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "cabecalhos": {k: str(v) for k, v in msg.items()},
            "mime_versao": msg.get("MIME-Version"),
            "partes": partes,
        }
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(dados, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 2.0.0 Mensagem %d guardada" % self.numero


def autenticador(usuario, senha):
    def verificar(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login.decode() == usuario and auth_data.password.decode() == senha
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    return verificar


def porta_livre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("pasta")
    p.add_argument("--porta", type=int, default=0)
    p.add_argument("--login", help="usuario:senha exigidos")
    p.add_argument("--certificado", help="certificado e chave PEM (STARTTLS ou TLS)")
    p.add_argument("--chave")
    p.add_argument("--tls-implicito", action="store_true")
    p.add_argument("--exige-starttls", action="store_true")
    p.add_argument("--recusar", default="@recusado.example.com")
    p.add_argument("--mudo", action="store_true", help="aceita a conexao e nunca responde")
    a = p.parse_args()
    # Login over plain text is what some of the tests are about.
    warnings.simplefilter("ignore")

    fim = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: fim.set())
    threading.Thread(target=lambda: (sys.stdin.read(), fim.set()), daemon=True).start()

    if a.mudo:
        with socket.socket() as s:
            s.bind(("127.0.0.1", a.porta))
            s.listen(8)
            print("PORTA %d" % s.getsockname()[1], flush=True)
            fim.wait()
        return

    kwargs = {"require_starttls": a.exige_starttls}
    contexto = None
    if a.certificado:
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(a.certificado, a.chave)
        if not a.tls_implicito:
            kwargs["tls_context"] = contexto
    if a.login:
        usuario, senha = a.login.split(":", 1)
        kwargs["authenticator"] = autenticador(usuario, senha)
        kwargs["auth_required"] = True
        kwargs["auth_require_tls"] = False

    porta = a.porta or porta_livre()
    controlador = Controller(
        Guarda(a.pasta, a.recusar),
        hostname="127.0.0.1",
        port=porta,
        ssl_context=contexto if a.tls_implicito else None,
        server_hostname="localhost",
        **kwargs,
    )
    controlador.start()
    print("PORTA %d" % porta, flush=True)
    fim.wait()
    controlador.stop()


if __name__ == "__main__":
    main()
