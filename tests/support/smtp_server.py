#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for tests and the demo (aiosmtpd).

Prints the port it listens on as its first line, then serves until ended. Every message it
accepts is appended to --log as one JSON line: the envelope, the login used, whether the
session ran over TLS and the raw message (base64).

  --user NAME --password PW    AUTH accepts only this pair (any other login is refused)
  --refuse-login               AUTH refuses every login
  --cert FILE --key FILE       offer STARTTLS with this certificate
  --port N                     listen on N instead of a free port
  --print                      also print each message, decoded, to standard output
"""
import argparse
import asyncio
import base64
import email
import email.header
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--refuse-login", action="store_true")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--print", action="store_true")
    args = parser.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (
            not args.refuse_login
            and isinstance(auth_data, LoginPassword)
            and auth_data.login.decode() == args.user
            and auth_data.password.decode() == args.password
        )
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login.decode() if ok else None)

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            # Decoded here by Python's own mail parser, independent of the sender's encoder.
            message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
            body = message.get_payload(decode=True)
            record = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "login": session.auth_data if session.authenticated else None,
                "tls": session.ssl is not None,
                "data": base64.b64encode(envelope.original_content).decode(),
                "headers": {k: str(v) for k, v in message.items()},
                "subject": str(message["Subject"]),
                "charset": message.get_content_charset(),
                "body": base64.b64encode(body or b"").decode(),
                "defects": len(message.defects) + sum(len(h.defects) for h in message.values()),
            }
            with open(args.log, "a", encoding="utf-8") as log:
                log.write(json.dumps(record) + "\n")
            if args.print:
                print(f"--- {message['Date']}  from {message['From']} to {message['To']}"
                      f"{'  (TLS)' if record['tls'] else ''}")
                print(f"    Subject: {message['Subject']}")
                print(f"    Keyword: {(body or b'').decode('utf-8', 'replace')!r}", flush=True)
            return "250 Message accepted"

    tls_context = None
    if args.cert:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.cert, args.key)

    def factory():
        return SMTP(
            Handler(),
            hostname="mail.test",
            tls_context=tls_context,
            authenticator=authenticator if (args.user or args.refuse_login) else None,
            auth_require_tls=False,
            auth_required=bool(args.user or args.refuse_login),
        )

    async def serve():
        server = await asyncio.get_running_loop().create_server(factory, "127.0.0.1", args.port)
        print(server.sockets[0].getsockname()[1], flush=True)
        # Ends with whoever started it, even when that one could not stop it (a crashed test).
        parent = os.getppid()
        while os.getppid() == parent:
            await asyncio.sleep(0.5)
        server.close()

    try:
        asyncio.run(serve())
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
